/*
 * Remembers where the projectile was last frame and sweeps the segment from there to its present
 * place, so a fast shot does not skip monsters between frames. OnInit sets the starting point and
 * the allowance, and Update lowers the allowance by the hits the sweep reports.
 */
#include "game/combat/bullet_attack_basic.h"

#include <limits>

#include "engine/core/object.h"
#include "game/combat/bullet_rules.h"
#include "game/combat/bullet_sweep.h"
#include "game/battle/buff_model.h"

namespace game {

float BulletAttackBasic::LineToPointSquare(engine::Vec2 start, engine::Vec2 end, engine::Vec2 point) {
    return game::LineToPointSquare(start, end, point);
}

void BulletAttackBasic::OnInit() {
    BulletBase* b = bullet.Get();
    if (!b) return;
    prevPosition = GetObject().Position();
    // With MaxCount 1 and a penetration of 2 the allowance is three hits.
    remainHitCount = MaxCount > 0 ? MaxCount + BattleBuffs().PenetrationCount.at(b->CellColor)
                                  : std::numeric_limits<int>::max();
}

void BulletAttackBasic::Update() {
    BulletBase* b = bullet.Get();
    if (!b || b->Despawned()) return;
    engine::Vec2 now = GetObject().Position();
    SweepRequest request;
    request.Start = prevPosition;
    request.End = now;
    request.Damage = BulletHitDamage(*b);
    request.Allowance = remainHitCount;
    request.SlowTurn = SlowTurn;
    SweepResult result = Sweep(*b, request, tempList);
    prevPosition = now;
    if (result.OverAllowance) return;
    if (MaxCount > 0) {
        remainHitCount -= result.Hits;
        if (remainHitCount <= 0) b->Despawn();
    }
}

}  // namespace game
