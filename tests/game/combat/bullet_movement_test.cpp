/*
 * Steps projectiles frame by frame and compares position, direction and events with values worked
 * out by hand, for flight along a direction with optional bounces, to a fixed point, and after a
 * target. Init starts the flight with a direction or a monster, and speed 16 at kExactDt makes a
 * full step one unit. Where events matter, EventCounts is attached before the frames that raise
 * them. The last test checks that moving comes before hitting within a frame.
 */
#include <gtest/gtest.h>

#include "game/combat/bullet_attack_basic.h"
#include "game/combat/bullet_move_direction.h"
#include "game/combat/bullet_move_to_position.h"
#include "game/combat/bullet_move_to_target.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::kExactDt;
using bullet_test::World;
using engine::Vec2;
using game::BulletBase;
using game::BulletMoveDirection;

// Board -3..3 by 0..8 (the World's). Speed 16 at 1/16 s frames: one unit per frame.
BulletBase& Reflecting(World& w, Vec2 at, const std::string& vfx = "") {
    return w.MakeBullet(
        at,
        [&](engine::Object& o) {
            o.AddComponentWith<BulletMoveDirection>([&](BulletMoveDirection& m) {
                m.ReflectOnBoard = true;
                m.reflectionVfx = vfx;
            });
        },
        16.0f);
}

TEST(BulletMoveDirection, CrossingTheRightEdgeMirrorsTheOvershootAndStartsANewPass) {
    World w;
    game::Monster& m = w.AddMonster({0, 6});
    BulletBase& b = Reflecting(w, {2.3f, 4.0f});
    bullet_test::EventCounts events(b);
    b.Init(Vec2{1, 0});
    // The monster is listed by hand, since this projectile has no attack. An empty list afterwards
    // therefore shows that the bounce cleared it.
    b.AttackedMonsters.Add(m);
    w.Frame(kExactDt);
    Vec2 p = b.GetObject().Position();
    EXPECT_NEAR(p.x, 2.7f, 1e-5f);  // 3.3 went 0.3 past the edge
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    EXPECT_EQ(b.Direction(), (Vec2{-1, 0}));
    EXPECT_EQ(b.AttackedMonsters.Count(), 0);
    ASSERT_EQ(events.reflects.size(), 1u);
    // Listeners get the point on the edge itself, not the overshoot at 3.3 or the mirrored 2.7.
    EXPECT_EQ(events.reflects[0], (Vec2{3.0f, 4.0f}));
    // Now moving left, well inside: no second bounce.
    w.Frame(kExactDt);
    EXPECT_EQ(events.reflects.size(), 1u);
    EXPECT_NEAR(b.GetObject().Position().x, 1.7f, 1e-5f);
}

TEST(BulletMoveDirection, ACornerBouncesOnTheSideThenTheBottomInOneFrame) {
    World w;
    w.MarkerTemplate("Spark");
    BulletBase& b = Reflecting(w, {-2.6f, 0.4f}, "Spark");
    bullet_test::EventCounts events(b);
    // Down and left at 45 degrees; one unit of travel overshoots both the side and the bottom.
    b.Init(Vec2{-1, -1});
    w.Frame(kExactDt);
    const float s = 1.0f / std::sqrt(2.0f);
    // With s about 0.707 this is (-3.307, -0.307). Mirroring about x = -3 gives -6 + 3.307 =
    // -2.693, and about y = 0 gives 0.307.
    const Vec2 past{-2.6f - s, 0.4f - s};  // where the step took it, beyond both edges
    ASSERT_EQ(events.reflects.size(), 2u);
    EXPECT_FLOAT_EQ(events.reflects[0].x, -3.0f);
    EXPECT_FLOAT_EQ(events.reflects[0].y, past.y);
    // The bottom bounce already sees the mirrored x.
    EXPECT_NEAR(events.reflects[1].x, -6.0f - past.x, 1e-5f);
    EXPECT_FLOAT_EQ(events.reflects[1].y, 0.0f);
    Vec2 p = b.GetObject().Position();
    EXPECT_NEAR(p.x, -6.0f - past.x, 1e-5f);
    EXPECT_NEAR(p.y, -past.y, 1e-5f);
    EXPECT_NEAR(b.Direction().x, s, 1e-6f);
    EXPECT_NEAR(b.Direction().y, s, 1e-6f);
    // Both bounce effects mark the point past the corner, before the mirroring.
    auto sparks = w.Copies("Spark");
    ASSERT_EQ(sparks.size(), 2u);
    for (engine::Object* spark : sparks) {
        EXPECT_NEAR(spark->Position().x, past.x, 1e-5f);
        EXPECT_NEAR(spark->Position().y, past.y, 1e-5f);
    }
}

TEST(BulletMoveDirection, BeyondAnEdgeButMovingAwayFromItDoesNotBounce) {
    World w;
    // Past the right edge (3) and the top (8), but heading back in. After the step y is still
    // about 8.29, so being outside must not be enough for a bounce: a flip here would send it
    // outward again.
    BulletBase& b = Reflecting(w, {3.5f, 9.0f});
    bullet_test::EventCounts events(b);
    b.Init(Vec2{-1, -1});
    w.Frame(kExactDt);
    EXPECT_TRUE(events.reflects.empty());
    const float s = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(b.GetObject().Position().x, 3.5f - s, 1e-5f);
    EXPECT_NEAR(b.GetObject().Position().y, 9.0f - s, 1e-5f);
}

TEST(BulletMoveDirection, WithoutReflectionItLeavesTheBoard) {
    World w;
    BulletBase& b = w.MakeBullet(
        {2.5f, 7.5f}, [](engine::Object& o) { o.AddComponent<BulletMoveDirection>(); }, 16.0f);
    bullet_test::EventCounts events(b);
    b.Init(Vec2{0, 1});
    w.Frames(3, kExactDt);
    EXPECT_TRUE(events.reflects.empty());
    EXPECT_FLOAT_EQ(b.GetObject().Position().y, 10.5f);
    // It turns along its flight: up is up.
    EXPECT_NEAR(b.GetObject().Rotation(), 0.0f, 1e-5f);
}

TEST(BulletMoveDirection, StopsOnceDespawned) {
    World w;
    BulletBase& b = Reflecting(w, {0, 1});
    // The delay of 1 s outlasts the three frames after the despawn (3/16 s), so the object still
    // exists and its unchanged position can be read.
    b.DespawnDelay = 1.0f;
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    b.Despawn();
    w.Frames(3, kExactDt);
    EXPECT_FLOAT_EQ(b.GetObject().Position().y, 2.0f);
}

TEST(BulletMoveToPosition, FliesToWhereTheTargetStoodWhenFired) {
    World w;
    game::Monster& m = w.AddMonster({0, 3});
    BulletBase& b = w.MakeBullet(
        {0, 0},
        [](engine::Object& o) {
            o.AddComponentWith<game::BulletMoveToPosition>(
                [](game::BulletMoveToPosition& c) { c.DespawnAfterTargetReached = true; });
        },
        16.0f);
    b.DespawnDelay = 1.0f;  // kept a while, to be looked at
    bullet_test::EventCounts events(b);
    // The aim point (0, 3) has to be taken during this call, because the monster is moved before
    // the first frame runs.
    b.Init(&m);
    m.GetObject().SetPosition({2, 3});  // the monster moves on; the shot does not follow
    w.Frames(2, kExactDt);
    EXPECT_FLOAT_EQ(b.GetObject().Position().y, 2.0f);
    EXPECT_FLOAT_EQ(b.GetObject().Position().x, 0.0f);
    EXPECT_EQ(events.despawn, 0);
    w.Frame(kExactDt);  // exactly one step left: a full step, not yet there
    EXPECT_EQ(events.despawn, 0);
    // The distance left is now 0, less than a step, and that is what counts as arrival. Three
    // units at one a frame thus end in frame 4, not 3.
    w.Frame(kExactDt);
    EXPECT_EQ(events.despawn, 1);
    EXPECT_EQ(b.GetObject().Position(), (Vec2{0, 3}));
}

TEST(BulletMoveToPosition, WithoutTheDespawnFlagItRestsOnThePoint) {
    World w;
    game::Monster& m = w.AddMonster({1, 1});
    BulletBase& b = w.MakeBullet(
        {0, 0}, [](engine::Object& o) { o.AddComponent<game::BulletMoveToPosition>(); }, 16.0f);
    bullet_test::EventCounts events(b);
    b.Init(&m);
    // The point is about 1.41 away: one full step, then a shorter one that ends on it. The
    // remaining four frames must not carry it further.
    w.Frames(6, kExactDt);
    EXPECT_EQ(events.despawn, 0);
    EXPECT_EQ(b.GetObject().Position(), (Vec2{1, 1}));
}

TEST(BulletMoveToTarget, FollowsTheTargetAndFliesStraightOnWithoutOne) {
    World w;
    game::Monster& m = w.AddMonster({0, 10});
    BulletBase& b = w.MakeBullet(
        {0, 0}, [](engine::Object& o) { o.AddComponent<game::BulletMoveToTarget>(); }, 16.0f);
    b.Init(&m);
    w.Frame(kExactDt);
    EXPECT_EQ(b.GetObject().Position(), (Vec2{0, 1}));
    m.GetObject().SetPosition({4, 4});  // from (0, 1): (4, 3) away, a 3-4-5 triangle
    // A step of 1 along (4, 3) / 5 adds (0.8, 0.6), from (0, 1) to (0.8, 1.6).
    w.Frame(kExactDt);
    EXPECT_NEAR(b.GetObject().Position().x, 0.8f, 1e-5f);
    EXPECT_NEAR(b.GetObject().Position().y, 1.6f, 1e-5f);
    const float rotation = b.GetObject().Rotation();
    b.SetTarget(nullptr);
    // Without a target the last direction is kept, so the same (0.8, 0.6) is added once more.
    w.Frame(kExactDt);
    EXPECT_NEAR(b.GetObject().Position().x, 1.6f, 1e-5f);
    EXPECT_NEAR(b.GetObject().Position().y, 2.2f, 1e-5f);
    EXPECT_FLOAT_EQ(b.GetObject().Rotation(), rotation);
}

TEST(BulletMoveToTarget, ATargetWhoseObjectIsDestroyedCountsAsNone) {
    World w;
    game::Monster& m = w.AddMonster({0, 10});
    BulletBase& b = w.MakeBullet(
        {0, 0}, [](engine::Object& o) { o.AddComponent<game::BulletMoveToTarget>(); }, 16.0f);
    b.Init(&m);
    w.e.Destroy(&m.GetObject());
    // The projectile drops the destroyed target but keeps its upward course, one unit in each of
    // the two frames.
    w.Frame(kExactDt);
    EXPECT_EQ(b.Target(), nullptr);
    w.Frame(kExactDt);
    EXPECT_EQ(b.GetObject().Position(), (Vec2{0, 2}));
}

// Within one frame a projectile moves before it looks for hits, whatever order its components were
// added in.
TEST(BulletBands, MovementRunsBeforeTheSweepInTheSameFrame) {
    World w;
    // At the start the two are 1 apart, more than their sizes of 0.1 can bridge. A hit in frame 1
    // is only possible after the step, even though the attack component is added first.
    game::Monster& m = w.AddMonster({0, 1.0f}, 100, 0.1f);
    BulletBase& b = w.MakeBullet(
        {0, 0},
        [](engine::Object& o) {
            o.AddComponent<game::BulletAttackBasic>();
            o.AddComponent<BulletMoveDirection>();
        },
        16.0f, 0.1f);
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(m.CurHp, 90);  // playerAttackBasic 10 x 1
}

}  // namespace
