/*
 * Answers a bounce with a new shot: with the gate open, it picks the nearest open target and
 * starts a spawned projectile towards it from the bounce point. With no open target, nothing is
 * spawned.
 */
#include "game/combat/bullet_spawn_bullet_when_reflect.h"

#include <ranges>

#include "engine/core/engine.h"
#include "game/combat/bullet_rules.h"
#include "game/combat/monster.h"
#include "lib/extensions/enumerable_extension.h"

namespace game {

void BulletSpawnBulletWhenReflect::OnReflect(engine::Vec2 position) {
    if (!EffectGateOpen(UnlockBy)) return;
    // Ties keep the earlier monster of the list.
    Monster* nearest = TesselLib::Extensions::MinByWhere(
        Monster::MonsterContainer, [](const Monster* m) { return m->IsOpenTarget(); },
        [position](const Monster* m) { return engine::Vec2::Distance(m->GetObject().Position(), position); });
    if (!nearest) return;
    SpawnBullet(GetEngine(), spawnBullet, position).Init(nearest);
}

}  // namespace game
