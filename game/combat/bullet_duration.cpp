/*
 * Adds up game time and despawns the projectile when the total reaches Duration.
 */
#include "game/combat/bullet_duration.h"

#include "engine/core/engine.h"

namespace game {

void BulletDuration::Update() {
    BulletBase* b = bullet.Get();
    if (!b || b->Despawned()) return;
    time += GetEngine().GetTime().deltaTime;
    if (time >= Duration) b->Despawn();
}

}  // namespace game
