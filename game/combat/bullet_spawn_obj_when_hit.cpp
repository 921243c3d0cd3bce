/*
 * Spends one use per hit, then instantiates the template here if the gate is open.
 */
#include "game/combat/bullet_spawn_obj_when_hit.h"

#include "engine/core/engine.h"
#include "game/combat/bullet_rules.h"

namespace game {

void BulletSpawnObjWhenHit::OnHit() {
    if (Count <= 0) return;
    --Count;
    if (EffectGateOpen(UnlockBy)) GetEngine().Instantiate(obj, GetObject().Position());
}

}  // namespace game
