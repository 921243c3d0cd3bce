/*
 * Checks the projectile that strikes only the monster it was fired at, and goes on to others only
 * through the penetration buff. OnlyTarget builds it as a homing shot, with damage booking and a
 * lifetime as options. With booking on, Init records the coming damage on the target, and that
 * record also keeps a killed monster active until it is given back. The tests follow the booking
 * through a strike, a kill and the target's death on the way, where it must be returned exactly
 * once.
 */
#include <gtest/gtest.h>

#include "game/combat/bullet_attack_only_taget.h"
#include "game/combat/bullet_duration.h"
#include "game/combat/bullet_move_to_target.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::kExactDt;
using bullet_test::World;
using engine::Vec2;
using game::BulletAttackOnlyTaget;
using game::BulletBase;
using game::CellColor;
using game::Monster;

// A duration of 0 adds no lifetime component, so such a shot ends only through its attack.
BulletBase& OnlyTarget(World& w, bool reserved, float duration = 0.0f) {
    BulletBase& b = w.MakeBullet(
        {0, 0},
        [&](engine::Object& o) {
            o.AddComponent<game::BulletMoveToTarget>();
            o.AddComponentWith<BulletAttackOnlyTaget>(
                [&](BulletAttackOnlyTaget& a) { a.ReservedAttack = reserved; });
            if (duration > 0.0f)
                o.AddComponentWith<game::BulletDuration>(
                    [&](game::BulletDuration& d) { d.Duration = duration; });
        },
        16.0f, 0.1f);
    // Must match the colour under which the tests store their penetration, speed and attack buffs.
    b.CellColor = CellColor::Blue;
    b.DespawnDelay = 5.0f;
    return b;
}

TEST(BulletAttackOnlyTaget, WithoutPenetrationItEndsInTheFrameItStrikes) {
    World w;
    Monster& target = w.AddMonster({0, 2}, 100, 0.1f);
    // The first frame ends exactly on this monster, so it would be struck if the sweep looked at
    // more than the target.
    Monster& inTheWay = w.AddMonster({0, 1}, 100, 0.1f);
    BulletBase& b = OnlyTarget(w, false);
    bullet_test::EventCounts events(b);
    b.Init(&target);
    w.Frame(kExactDt);
    EXPECT_EQ(inTheWay.CurHp, 100);  // only its target
    EXPECT_EQ(events.despawn, 0);
    w.Frame(kExactDt);
    EXPECT_EQ(target.CurHp, 90);
    EXPECT_EQ(events.hit, 1);
    EXPECT_EQ(events.despawn, 1);
    EXPECT_EQ(b.Target(), nullptr);
}

// Penetration 2 comes on top of the target's own hit, three in all. After the first strike the
// shot has no target and keeps its direction, so the monsters are lined up along it.
TEST(BulletAttackOnlyTaget, PenetrationFliesOnForThatManyMoreNeverItsFirstTargetAgain) {
    World w;
    w.Buffs().PenetrationCount[CellColor::Blue] = 2;
    Monster& target = w.AddMonster({0, 2}, 100, 0.1f);
    Monster& second = w.AddMonster({0, 3}, 100, 0.1f);
    Monster& third = w.AddMonster({0, 4}, 100, 0.1f);
    Monster& fourth = w.AddMonster({0, 5}, 100, 0.1f);
    BulletBase& b = OnlyTarget(w, true);
    bullet_test::EventCounts events(b);
    b.Init(&target);
    w.Frames(2, kExactDt);
    EXPECT_EQ(target.CurHp, 90);
    EXPECT_EQ(events.despawn, 0);
    EXPECT_EQ(b.Target(), nullptr);
    w.Frames(2, kExactDt);  // straight on through (0, 3) and (0, 4)
    EXPECT_EQ(second.CurHp, 90);
    EXPECT_EQ(third.CurHp, 90);
    EXPECT_EQ(events.despawn, 0);
    // The allowance was met exactly by the third monster, and the shot notices that only on its
    // next step.
    w.Frame(kExactDt);  // allowance spent: ends before reaching the fourth
    EXPECT_EQ(events.despawn, 1);
    w.Frames(3, kExactDt);
    EXPECT_EQ(fourth.CurHp, 100);
    EXPECT_EQ(target.CurHp, 90);
    EXPECT_EQ(events.hit, 3);
}

TEST(BulletAttackOnlyTaget, ThePenetratingSweepHitsTheNearestWhenMoreAreFound) {
    World w;
    w.Buffs().PenetrationCount[CellColor::Blue] = 1;
    // 200 percent on top of the base speed gives 16 * 3 = 48, or three units in 1/16 s.
    w.Buffs().BulletSpeedPercent[CellColor::Blue] = 200;  // three units a frame after the target
    Monster& target = w.AddMonster({0, 3}, 100, 0.1f);
    Monster& far = w.AddMonster({0, 5.5f}, 100, 0.1f);
    Monster& near = w.AddMonster({0, 4}, 100, 0.1f);
    BulletBase& b = OnlyTarget(w, false);
    bullet_test::EventCounts events(b);
    b.Init(&target);
    w.Frame(kExactDt);
    ASSERT_EQ(target.CurHp, 90);
    w.Frame(kExactDt);  // (0, 3) -> (0, 6): finds both, hits the nearer and ends
    // The nearer one wins although it was added later. As more were found than allowed, the shot
    // ends in this very frame, not one step later.
    EXPECT_EQ(near.CurHp, 90);
    EXPECT_EQ(far.CurHp, 100);
    EXPECT_EQ(events.despawn, 1);
}

TEST(BulletAttackOnlyTaget, BooksItsDamageWhenFiredAndGivesItBackAtTheStrike) {
    World w;
    w.Buffs().AttackPercent[CellColor::Blue] = 50;
    Monster& target = w.AddMonster({0, 3}, 100, 0.1f);
    BulletBase& b = OnlyTarget(w, true);
    b.Init(&target);
    // The basic hit of 10 with 50 percent more. It is booked in Init, before any frame has run.
    EXPECT_EQ(target.ReservedDamage, 15);
    ASSERT_EQ(target.ReservedObjs.size(), 1u);
    // The booking is kept under the projectile's own object, which is how the strike finds the one
    // to give back.
    EXPECT_TRUE(target.ReservedObjs[0].Is(&b.GetObject()));
    w.Frames(3, kExactDt);
    EXPECT_EQ(target.CurHp, 85);
    EXPECT_EQ(target.ReservedDamage, 0);
    EXPECT_TRUE(target.ReservedObjs.empty());
}

TEST(BulletAttackOnlyTaget, WithoutReservedAttackNothingIsBooked) {
    World w;
    Monster& target = w.AddMonster({0, 3}, 100, 0.1f);
    OnlyTarget(w, false).Init(&target);
    EXPECT_EQ(target.ReservedDamage, 0);
    EXPECT_TRUE(target.ReservedObjs.empty());
}

// The strike both empties the health and gives the booking back, so nothing holds the monster any
// longer: it goes inactive, leaves the container and counts as one kill.
TEST(BulletAttackOnlyTaget, AKillingStrikeReleasesTheMonsterThroughItsBooking) {
    World w;
    Monster& target = w.AddMonster({0, 2}, 10, 0.1f);
    BulletBase& b = OnlyTarget(w, true);
    b.Init(&target);
    w.Frames(2, kExactDt);
    EXPECT_EQ(target.CurHp, 0);
    EXPECT_FALSE(target.GetObject().ActiveSelf());
    EXPECT_EQ(w.model->KillCount, 1);
    EXPECT_EQ(std::count(Monster::MonsterContainer.begin(), Monster::MonsterContainer.end(), &target), 0);
}

TEST(BulletAttackOnlyTaget, AShotWhoseTargetDiesOnTheWayGivesItsBookingBackAtOnce) {
    World w;
    Monster& target = w.AddMonster({0, 10}, 10, 0.1f);
    // 0.25 s is four frames, in which the shot covers at most four of the ten units, so it can
    // never reach the target itself.
    BulletBase& b = OnlyTarget(w, true, 0.25f);
    bullet_test::EventCounts events(b);
    b.Init(&target);
    ASSERT_GT(target.ReservedDamage, 0) << "the shot books its damage when fired";
    // Killed by something else while the shot's booking holds it: a dead monster is no target, so
    // the shot has nothing to strike and its booking no reason to keep the monster listed.
    target.Hit(50);
    // Health stops at 0 although the hit of 50 is far above the 10 it had.
    EXPECT_EQ(target.CurHp, 0);
    EXPECT_TRUE(target.GetObject().ActiveSelf()) << "held by the booking until the shot's next step";
    w.Frame(kExactDt);
    EXPECT_EQ(b.Target(), nullptr);
    EXPECT_EQ(target.ReservedDamage, 0);
    EXPECT_TRUE(target.ReservedObjs.empty());
    EXPECT_FALSE(target.GetObject().ActiveSelf());
    EXPECT_EQ(w.model->KillCount, 1);
    // Given back once only, also when the shot's duration runs out later.
    w.Frames(6, kExactDt);
    // The lifetime ends within these frames, which shows that the despawn ran and still did not
    // release the monster again.
    EXPECT_EQ(events.despawn, 1);
    EXPECT_EQ(target.ReservedDamage, 0);
    EXPECT_EQ(w.model->KillCount, 1);
}

}  // namespace
