#include "game/combat/bullet_attack_only_taget.h"

#include "engine/core/object.h"
#include "game/combat/bullet_rules.h"
#include "game/combat/bullet_sweep.h"
#include "game/combat/monster.h"
#include "game/battle/buff_model.h"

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
        booked = MonsterHandle(target);
    }
}

void BulletAttackOnlyTaget::GiveBookingBack() {
    if (!reserved) return;
    reserved = false;
    // A monster destroyed or released since took its bookings with it.
    if (Monster* monster = booked.Get()) monster->ReleaseReserve(&GetObject(), damage);
    booked.Reset();
}

void BulletAttackOnlyTaget::OnDespawn() {
    GiveBookingBack();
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
        GiveBookingBack();
        if (b->onHit.HasListeners()) b->onHit.Raise();
        EndTarget(*b);
        return;
    }
    // The target died on the way (or was never there): a booking on it is given back now, so the
    // dead monster is released without waiting for a shot that will never strike it.
    GiveBookingBack();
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
    originalTarget = MonsterHandle(b.Target());
    prevPosition = GetObject().Position();
    b.SetTarget(nullptr);
}

}  // namespace game
