/*
 * Flies a basic projectile past monsters placed by hand and checks which ones its path strikes, in
 * what order, and when its hit allowance runs out. Basic builds the shot; a test then sets buffs,
 * places monsters, fires with Init and steps the world by kExactDt, in which speed 16 covers one
 * unit. Results are read from the monsters' health and from event counters attached before Init.
 * The segment table stands apart and checks the distance function on bare points.
 */
#include <gtest/gtest.h>

#include "game/combat/bullet_attack_basic.h"
#include "game/combat/bullet_attack_only_taget.h"
#include "game/combat/bullet_move_direction.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::kExactDt;
using bullet_test::World;
using engine::Vec2;
using game::BulletAttackBasic;
using game::BulletBase;
using game::CellColor;
using game::Monster;

// expected is the squared distance, so no square root is taken: (3, 1) lies one right and one up
// of the end (2, 0), which gives 1 + 1 = 2.
struct SegmentCase {
    const char* name;
    Vec2 start, end, point;
    float expected;
};

class LineToPointSquareTable : public ::testing::TestWithParam<SegmentCase> {};

// Both attack classes have a LineToPointSquare of their own, so each row goes through the two and
// a change to one alone shows up here.
TEST_P(LineToPointSquareTable, IsTheSquaredDistanceToTheSegment) {
    const SegmentCase& c = GetParam();
    EXPECT_FLOAT_EQ(BulletAttackBasic::LineToPointSquare(c.start, c.end, c.point), c.expected);
    EXPECT_FLOAT_EQ(game::BulletAttackOnlyTaget::LineToPointSquare(c.start, c.end, c.point), c.expected);
}

// Points beyond an end measure to that end, not to the endless line: (-1, 0) gives 1, where the
// line would give 0. A segment of zero length has no direction to project on and falls back to its
// single point, 3 * 3 + 4 * 4 = 25. On the slanted one, (2, 0) projects to (1, 1), giving 2.
INSTANTIATE_TEST_SUITE_P(Points, LineToPointSquareTable,
                         ::testing::Values(SegmentCase{"AboveTheMiddle", {0, 0}, {2, 0}, {1, 1}, 1.0f},
                                           SegmentCase{"BehindTheStart", {0, 0}, {2, 0}, {-1, 0}, 1.0f},
                                           SegmentCase{"PastTheEnd", {0, 0}, {2, 0}, {3, 1}, 2.0f},
                                           SegmentCase{"OnTheSegment", {0, 0}, {2, 0}, {0.5f, 0}, 0.0f},
                                           SegmentCase{"ZeroLengthSegment", {1, 1}, {1, 1}, {4, 5}, 25.0f},
                                           SegmentCase{"SlantedSegment", {0, 0}, {2, 2}, {2, 0}, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A basic projectile flying up one unit per frame from (0, 0), hit circle 0.1.
BulletBase& Basic(World& w, int maxCount, int slowTurn = 0, bool reflect = false, Vec2 at = {0, 0}) {
    BulletBase& b = w.MakeBullet(
        at,
        [&](engine::Object& o) {
            o.AddComponentWith<game::BulletMoveDirection>(
                [&](game::BulletMoveDirection& m) { m.ReflectOnBoard = reflect; });
            o.AddComponentWith<BulletAttackBasic>([&](BulletAttackBasic& a) {
                // Zero stands for no limit, not for no hits.
                a.MaxCount = maxCount;
                a.SlowTurn = slowTurn;
            });
        },
        16.0f, 0.1f);
    b.DespawnDelay = 5.0f;  // keep the object to look at after it is used up
    return b;
}

// expectedHits is checked against both the hit events and the monsters that lost health; usedUp
// tells whether the shot despawns in that same frame.
struct LimitCase {
    const char* name;
    int maxCount;
    int penetration;
    int expectedHits;
    bool usedUp;
};

class HitLimitTable : public ::testing::TestWithParam<LimitCase> {};

// Three monsters on the first frame's path, listed far to near; the nearest to the segment's start
// are hit first when there are more than the allowance.
TEST_P(HitLimitTable, HitsTheNearestWithinTheAllowance) {
    const LimitCase& c = GetParam();
    World w;
    // Basic sets no colour on the projectile, so its penetration is looked up under Normal.
    w.Buffs().PenetrationCount[CellColor::Normal] = c.penetration;
    Monster& far = w.AddMonster({0, 0.9f}, 100, 0.1f);
    Monster& near = w.AddMonster({0, 0.3f}, 100, 0.1f);
    Monster& middle = w.AddMonster({0, 0.6f}, 100, 0.1f);
    BulletBase& b = Basic(w, c.maxCount);
    bullet_test::EventCounts events(b);
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(events.hit, c.expectedHits);
    EXPECT_EQ(events.despawn, c.usedUp ? 1 : 0);
    // Each comparison adds 0 or 1, so this counts different monsters. Three events raised by one
    // monster would pass the event check but fail here.
    const int damaged = (near.CurHp < 100) + (middle.CurHp < 100) + (far.CurHp < 100);
    EXPECT_EQ(damaged, c.expectedHits);
    if (c.expectedHits >= 1) EXPECT_EQ(near.CurHp, 90);
    if (c.expectedHits >= 2) EXPECT_EQ(middle.CurHp, 90);
    // Found is marked, hit or not.
    EXPECT_TRUE(b.AttackedMonsters.Contains(far));
    EXPECT_EQ(b.AttackedMonsters.Count(), 3);
}

// The allowance is maxCount plus penetration: 1 + 1 gives two hits out of three. Reaching it
// exactly already uses the shot up, as 3 of 3 shows. With maxCount 0 the penetration must stay out
// of the sum, or -5 would turn no limit into a negative one.
INSTANTIATE_TEST_SUITE_P(Limits, HitLimitTable,
                         ::testing::Values(LimitCase{"TwoOfThree", 2, 0, 2, true},
                                           LimitCase{"PenetrationTurnsOneIntoTwo", 1, 1, 2, true},
                                           LimitCase{"ExactlyTheAllowanceIsUsedUp", 3, 0, 3, true},
                                           LimitCase{"RoomToSpare", 5, 0, 3, false},
                                           LimitCase{"NoLimit", 0, 0, 3, false},
                                           LimitCase{"PenetrationIgnoredWithoutALimit", 0, -5, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each frame's step ends on one monster, 0 to 1 and then 1 to 2. The second step starts on the
// first monster, still within reach, so only the record of attacked monsters keeps it from taking
// the last hit.
TEST(BulletAttackBasic, OneMonsterAFrameSpendsTheAllowanceOverTwoFrames) {
    World w;
    Monster& first = w.AddMonster({0, 1}, 100, 0.1f);
    Monster& second = w.AddMonster({0, 2}, 100, 0.1f);
    BulletBase& b = Basic(w, 2);
    bullet_test::EventCounts events(b);
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(first.CurHp, 90);
    EXPECT_EQ(second.CurHp, 100);
    EXPECT_EQ(events.despawn, 0);
    w.Frame(kExactDt);
    EXPECT_EQ(second.CurHp, 90);
    EXPECT_EQ(events.despawn, 1);
    // A monster already hit in this pass is not hit again as the path goes on past it.
    EXPECT_EQ(first.CurHp, 90);
}

TEST(BulletAttackBasic, WithoutALimitABounceLetsItHitTheSameMonsterAgain) {
    World w;  // top edge at y = 8
    Monster& m = w.AddMonster({0, 7.5f}, 100, 0.1f);
    BulletBase& b = Basic(w, 0, 0, true, {0, 6.5f});
    bullet_test::EventCounts events(b);
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);  // 6.5 -> 7.5: hit
    EXPECT_EQ(m.CurHp, 90);
    w.Frame(kExactDt);  // 8.5 mirrored to 7.5: a new pass, hit again
    EXPECT_EQ(m.CurHp, 80);
    // The first of these frames starts at 7.5, right on the monster, and the mark from the second
    // hit is what prevents a third.
    w.Frames(3, kExactDt);  // on down, away from it
    EXPECT_EQ(m.CurHp, 80);
    EXPECT_EQ(events.hit, 2);
    EXPECT_EQ(events.despawn, 0);
}

TEST(BulletAttackBasic, DamageIsTheTotalMultiplierTimesTheBasicAttackTruncated) {
    World w;
    // Hits in the other tests cost 10. With 3 the product has a fraction to drop, and rounding it
    // up would leave 95.
    w.model->playerAttackBasic = 3;
    Monster& m = w.AddMonster({0, 0.5f}, 100, 0.1f);
    BulletBase& b = Basic(w, 1);
    b.DamageMultiplier = 1.5f;
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(m.CurHp, 96);  // 4.5 -> 4
}

// The hit of 10 exceeds the weak monster's 5 health, which stops at 0, and the slow is still
// applied. The one beside the path is a whole unit away, against a reach of 0.2.
TEST(BulletAttackBasic, SlowsEveryMonsterItHitsEvenAKilledOne) {
    World w;
    Monster& sturdy = w.AddMonster({0, 0.3f}, 100, 0.1f);
    Monster& weak = w.AddMonster({0, 0.6f}, 5, 0.1f);
    Monster& beside = w.AddMonster({1, 0.6f}, 100, 0.1f);
    BulletBase& b = Basic(w, 0, 2);
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(sturdy.SlowTurn, 2);
    EXPECT_EQ(weak.SlowTurn, 2);
    EXPECT_EQ(weak.CurHp, 0);
    EXPECT_EQ(beside.SlowTurn, 0);
    EXPECT_EQ(beside.CurHp, 100);
}

TEST(BulletAttackBasic, AHeldDeadMonsterStillCountsAndRaisesOnHitButTakesNothing) {
    World w;
    engine::Object& holder = w.e.CreateObject("Holder");
    Monster& dead = w.AddMonster({0, 0.3f}, 10, 0.1f);
    // A booking of 0 damage is enough to hold the monster. Without it the kill would release it,
    // and the sweep would find only the living one.
    dead.ReserveAttack(0, &holder);
    dead.Hit(10);
    ASSERT_EQ(dead.CurHp, 0);
    Monster& alive = w.AddMonster({0, 0.6f}, 100, 0.1f);
    BulletBase& b = Basic(w, 1);
    bullet_test::EventCounts events(b);
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(events.hit, 1);
    EXPECT_EQ(events.despawn, 1);
    EXPECT_EQ(alive.CurHp, 100);  // the dead one, nearer, took the only hit
    EXPECT_EQ(dead.CurHp, 0);
}

// Both monsters stand at y = 0.5, inside the frame's path from 0 to 1, so the sideways distance
// alone decides. A distance equal to the reach counts as a hit.
TEST(BulletAttackBasic, AMonsterBesideThePathIsOutOfReach) {
    World w;
    // Reach is 0.1 + 0.1: just inside at 0.2 from the path, just outside at 0.21.
    Monster& touching = w.AddMonster({0.2f, 0.5f}, 100, 0.1f);
    Monster& clear = w.AddMonster({-0.21f, 0.5f}, 100, 0.1f);
    BulletBase& b = Basic(w, 0);
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(touching.CurHp, 90);
    EXPECT_EQ(clear.CurHp, 100);
}

}  // namespace
