/*
 * Instantiates the chosen template at the object's position when the despawn hook runs.
 */
#include "game/combat/bullet_spawn_a_obj_when_despawn.h"

#include "engine/core/engine.h"

namespace game {

void BulletSpawnAObjWhenDespawn::OnDespawn() {
    GetEngine().Instantiate(obj, GetObject().Position());
}

}  // namespace game
