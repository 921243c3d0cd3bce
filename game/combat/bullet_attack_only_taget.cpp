#include "game/combat/bullet_attack_only_taget.h"

#include "engine/core/object.h"
#include "game/combat/bullet_rules.h"
#include "game/combat/bullet_sweep.h"
#include "game/combat/monster.h"
#include "game/perks/buff_model.h"

namespace game {

float BulletAttackOnlyTaget::LineToPointSquare(engine::Vec2 start, engine::Vec2 end, engine::Vec2 point) {
    return game::LineToPointSquare(start, end, point);
}

void BulletAttackOnlyTaget::OnInit() {
    BulletBase* b = bullet.Get();
    if (!b) return;
    damage = BulletHitDamage(*b);
    penetrateCount = BattleBuffs().PenetrationCount.at(b->CellColor);
    // Should the target vanish before it is reached, a penetrating shot sweeps from where it was
    // fired rather than from the world's origin.
    prevPosition = GetObject().Position();
    if (Monster* target = b->Target(); target && ReservedAttack) {
        target->ReserveAttack(damage, &GetObject());
        reserved = true;
    }
}

void BulletAttackOnlyTaget::GiveBookingBack(BulletBase& b) {
    if (!reserved) return;
    reserved = false;
    // A target whose object is gone took its bookings with it.
    if (Monster* target = b.Target()) target->ReleaseReserve(&GetObject(), damage);
}

void BulletAttackOnlyTaget::OnDespawn() {
    if (BulletBase* b = bullet.Get()) GiveBookingBack(*b);
}

void BulletAttackOnlyTaget::Update() {
    BulletBase* b = bullet.Get();
    if (!b || b->Despawned()) return;
    if (Monster* target = b->Target()) {
        float reach = b->FinalSize() + target->size;
        if (engine::Vec2::Distance(GetObject().Position(), target->GetObject().Position()) >= reach) return;
        // The hit lands before the booking is given back, so a killing hit releases the monster
        // through the return of the booking.
        target->Hit(damage);
        GiveBookingBack(*b);
        if (b->onHit.HasListeners()) b->onHit.Raise();
        EndTarget(*b);
        return;
    }
    // A target destroyed on the way took the booking with it.
    reserved = false;
    if (penetrateCount == 0) {
        b->Despawn();
        return;
    }
    engine::Vec2 now = GetObject().Position();
    SweepRequest request;
    request.Start = prevPosition;
    request.End = now;
    request.Damage = BulletHitDamage(*b);
    request.Allowance = penetrateCount;
    request.Skip = originalTarget.Get();
    SweepResult result = Sweep(*b, request, tempList);
    prevPosition = now;
    if (!result.OverAllowance) penetrateCount -= result.Hits;
}

void BulletAttackOnlyTaget::EndTarget(BulletBase& b) {
    if (penetrateCount <= 0) {
        b.Despawn();
        b.SetTarget(nullptr);
        return;
    }
    originalTarget = engine::WeakOf(b.Target());
    prevPosition = GetObject().Position();
    b.SetTarget(nullptr);
}

}  // namespace game
