/*
 * Spends one use per hit and then, if the gate is open, spawns every listed projectile at its own
 * position, each with the heading turned by its angle.
 */
#include "game/combat/bullet_spawn_bullet_when_attack.h"

#include "engine/core/engine.h"
#include "game/combat/bullet_rules.h"

namespace game {

void BulletSpawnBulletWhenAttack::OnHit() {
    if (Count <= 0) return;
    --Count;
    if (!EffectGateOpen(UnlockBy)) return;
    BulletBase* b = bullet.Get();
    if (!b) return;
    const engine::Vec2 heading = b->Direction();
    const engine::Vec2 at = GetObject().Position();
    for (const BulletSpawnBullet& entry : Bullets)
        SpawnBullet(GetEngine(), entry.Bullet, at).Init(engine::Vec2::Rotate(heading, entry.Angle));
}

}  // namespace game
