/*
 * Checks when a projectile ends by flight time or by distance flown. FramesUntilDespawn runs the
 * World frame by frame and returns the frame in which the despawn event arrives; with frames of
 * kExactDt the expected numbers follow from simple division. It counts from its own call, so
 * frames a test ran earlier are not included.
 */
#include <gtest/gtest.h>

#include "game/combat/bullet_duration.h"
#include "game/combat/bullet_max_distance.h"
#include "game/combat/bullet_move_direction.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::kExactDt;
using bullet_test::World;
using engine::Vec2;
using game::BulletBase;
using game::CellColor;

// Runs frames until the projectile despawns; the number of the frame it did, or -1.
int FramesUntilDespawn(World& w, BulletBase& b, float dt, int limit = 200) {
    // Listening starts before the first frame, so an end in frame 1 is not missed. The limit stops
    // the loop for a projectile that does not end, and the -1 then fails the caller's comparison.
    bullet_test::EventCounts events(b);
    for (int i = 1; i <= limit; ++i) {
        w.Frame(dt);
        if (events.despawn > 0) return i;
    }
    return -1;
}

TEST(BulletDuration, DespawnsInTheFrameTheFlightTimeReachesItsDuration) {
    World w;
    BulletBase& b = w.MakeBullet({0, 0}, [](engine::Object& o) {
        o.AddComponentWith<game::BulletDuration>([](game::BulletDuration& d) { d.Duration = 1.0f; });
    });
    b.Init(Vec2{0, 1});
    // 1.0 s / (1/16 s) = 16. Sixteenths add up exactly in a float, so the total reaches 1.0 in
    // frame 16 and no extra frame is needed.
    EXPECT_EQ(FramesUntilDespawn(w, b, kExactDt), 16);
}

TEST(BulletDuration, CountsGameTimeOnly) {
    World w;
    BulletBase& b = w.MakeBullet({0, 0}, [](engine::Object& o) {
        o.AddComponentWith<game::BulletDuration>([](game::BulletDuration& d) { d.Duration = 0.5f; });
    });
    b.Init(Vec2{0, 1});
    w.e.GetTime().timeScale = 0.0f;
    bullet_test::EventCounts events(b);
    // Sixty frames at time scale 0 add no flight time. If they did, fewer than 0.5 x 16 = 8 frames
    // would be left below.
    w.Frames(60);
    EXPECT_EQ(events.despawn, 0);
    w.e.GetTime().timeScale = 1.0f;
    EXPECT_EQ(FramesUntilDespawn(w, b, kExactDt), 8);
}

struct DistanceCase {
    const char* name;
    int distancePercent;
    int expectedFrame;  // one unit per frame
};

class DistanceTable : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceTable, EndsAfterTheBuffedDistance) {
    const DistanceCase& c = GetParam();
    World w;
    w.Buffs().BulletDistancePercent[CellColor::Green] = c.distancePercent;
    game::BulletMaxDistance* limit = nullptr;
    BulletBase& b = w.MakeBullet(
        {0, 0},
        [&](engine::Object& o) {
            o.AddComponent<game::BulletMoveDirection>();
            limit = &o.AddComponentWith<game::BulletMaxDistance>(
                [](game::BulletMaxDistance& d) { d.MaxDistance = 10; });
        },
        16.0f);
    // The colour selects the buff: +50 percent turns 10 units into 15 and -30 into 7, which at one
    // unit a frame are also the expected frames.
    b.CellColor = CellColor::Green;
    b.Init(Vec2{1, 0});
    EXPECT_FLOAT_EQ(limit->FinalDistance(), 10.0f * (c.distancePercent / 100.0f + 1.0f));
    EXPECT_EQ(FramesUntilDespawn(w, b, kExactDt), c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Buffs, DistanceTable,
                         ::testing::Values(DistanceCase{"NoBuff", 0, 10}, DistanceCase{"Plus50", 50, 15},
                                           DistanceCase{"Minus30", -30, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BulletMaxDistance, AnotherColoursBuffDoesNotApply) {
    World w;
    w.Buffs().BulletDistancePercent[CellColor::Blue] = 100;
    game::BulletMaxDistance* limit = nullptr;
    BulletBase& b = w.MakeBullet({0, 0}, [&](engine::Object& o) {
        limit = &o.AddComponentWith<game::BulletMaxDistance>(
            [](game::BulletMaxDistance& d) { d.MaxDistance = 4; });
    });
    // Blue's 100 percent would double the limit to 8; a Purple projectile keeps its plain 4.
    b.CellColor = CellColor::Purple;
    EXPECT_FLOAT_EQ(limit->FinalDistance(), 4.0f);
}

// Counting the real path instead would give 1, 2, 3 and end the flight in frame 3, so a limit of
// 2.5 tells the two measures apart.
TEST(BulletMaxDistance, ABounceCountsTheStraightStepToTheMirroredPosition) {
    World w;
    // Straight at the right edge (x = 3) from 2.5: the frame's unit of travel ends at 2.5 again.
    BulletBase& b = w.MakeBullet(
        {2.5f, 4.0f},
        [](engine::Object& o) {
            o.AddComponentWith<game::BulletMoveDirection>(
                [](game::BulletMoveDirection& m) { m.ReflectOnBoard = true; });
            o.AddComponentWith<game::BulletMaxDistance>(
                [](game::BulletMaxDistance& d) { d.MaxDistance = 2.5f; });
        },
        16.0f);
    b.Init(Vec2{1, 0});
    // Frame 1 measures 0, then one unit a frame: 0, 1, 2, 3 reaches 2.5 in frame 4.
    EXPECT_EQ(FramesUntilDespawn(w, b, kExactDt), 4);
}

}  // namespace
