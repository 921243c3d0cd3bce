/*
 * Adds each frame's step to a running total and compares it with the buffed limit, worked out anew
 * each time, so a buff gained in flight still counts.
 */
#include "game/combat/bullet_max_distance.h"

#include "engine/core/object.h"
#include "game/combat/bullet_rules.h"
#include "game/battle/buff_model.h"

namespace game {

float BulletMaxDistance::FinalDistance() const {
    BulletBase* b = bullet.Get();
    if (!b) return MaxDistance;
    return MaxDistance * PercentFactor(BattleBuffs().BulletDistancePercent.at(b->CellColor));
}

void BulletMaxDistance::OnInit() {
    distance = 0.0f;
    // Measuring starts where the shot was fired; otherwise the first step would count from the
    // world's origin.
    prevPosition = GetObject().Position();
}

void BulletMaxDistance::Update() {
    BulletBase* b = bullet.Get();
    if (!b || b->Despawned()) return;
    engine::Vec2 now = GetObject().Position();
    distance += engine::Vec2::Distance(prevPosition, now);
    prevPosition = now;
    if (distance >= FinalDistance()) b->Despawn();
}

}  // namespace game
