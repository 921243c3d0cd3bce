// Energy trails: steering by the two curves, arrival and delivery, and the count of trails in flight.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using game::CellColor;
using game::FxTrail;

// Builds the tuning passed to Board, replacing both trail curves. Keys are {age in seconds,
// value}: degrees per second for turning, units per second for speed. The lambda captures copies,
// because the parameters are gone by the time it runs.
std::function<void(game::BoardData&)> Curves(std::vector<game::BoardCurveKey> angle,
                                             std::vector<game::BoardCurveKey> velocity) {
    return [angle, velocity](game::BoardData& d) {
        d.Trail.AngleVelCurve = angle;
        d.Trail.VelocityCurve = velocity;
    };
}

engine::Vec2 Target(const Board& b) {
    return b.board.trailTarget->Position();
}

// A turning curve whose last key is at 0 is already over at the first step, so no rate limits the
// turn and the trail points at the aim at once.
TEST(FxTrail, WithTheTurningCurvesLastKeyAtZeroItHeadsStraightForTheAim) {
    Board b(board_test::kAllColors, Curves({{0.0f, 0.0f}}, {{0.0f, 1.0f}}));
    const engine::Vec2 start{-3.0f, -6.0f};
    FxTrail* t = b.board.trails->Spawn(start, CellColor::Blue, 1);
    ASSERT_NE(t, nullptr);
    b.Run(1);
    const engine::Vec2 want = (Target(b) - start).Normalized();
    EXPECT_NEAR(t->Heading().x, want.x, 1e-4f);
    EXPECT_NEAR(t->Heading().y, want.y, 1e-4f);
    // It moved by one frame's step along that heading.
    const engine::Vec2 moved = t->GetObject().Position() - start;
    EXPECT_NEAR(moved.Length(), 1.0f * board_test::kDt, 1e-4f);
}

TEST(FxTrail, WithoutTurningUntilTheLastKeyItKeepsItsStartHeadingThenTurnsAtOnce) {
    Board b(board_test::kAllColors, Curves({{0.0f, 0.0f}, {0.5f, 0.0f}}, {{0.0f, 0.5f}}));
    FxTrail* t = b.board.trails->Spawn({2.0f, -6.0f}, CellColor::Green, 1);
    const engine::Vec2 initial = t->Heading();
    EXPECT_NEAR(initial.Length(), 1.0f, 1e-5f);
    // Tests the age the next frame will reach, so each checked frame stays before the last key at
    // 0.5 s.
    while (t->Age() + board_test::kDt < 0.5f) {
        b.Run(1);
        EXPECT_NEAR(t->Heading().x, initial.x, 1e-5f);
        EXPECT_NEAR(t->Heading().y, initial.y, 1e-5f);
    }
    // Two frames carry the age past the key whatever the rounding; the aim direction is then taken
    // anew, since the trail has moved meanwhile.
    b.Run(2);
    const engine::Vec2 want = (Target(b) - t->GetObject().Position()).Normalized();
    EXPECT_NEAR(t->Heading().x, want.x, 1e-3f);
    EXPECT_NEAR(t->Heading().y, want.y, 1e-3f);
}

// The last key at 10 s keeps all 20 frames inside the curve, where 90 degrees per second allow 90
// * kDt per frame. The speed of 0.01 leaves the trail almost in place.
TEST(FxTrail, ATurningRateLimitsTheSwingPerFrame) {
    Board b(board_test::kAllColors, Curves({{0.0f, 90.0f}, {10.0f, 90.0f}}, {{0.0f, 0.01f}}));
    FxTrail* t = b.board.trails->Spawn({2.0f, -6.0f}, CellColor::Green, 1);
    engine::Vec2 prev = t->Heading();
    for (int i = 0; i < 20; ++i) {
        b.Run(1);
        const float swing = std::fabs(engine::Vec2::SignedAngle(prev, t->Heading()));
        EXPECT_LE(swing, 90.0f * board_test::kDt + 1e-3f);
        prev = t->Heading();
    }
}

TEST(FxTrail, ATrailCloserThanItsFirstStepArrivesAtOnceAndDeliversItsCount) {
    Board b(board_test::kAllColors, Curves({{0.0f, 0.0f}}, {{0.0f, 10.0f}}));
    const int before = FxTrail::TrailRemainCount();
    // Starts 0.05 from the aim while a step covers 10 * kDt; the trail must stop exactly on the
    // aim, not fly past it.
    FxTrail* t = b.board.trails->Spawn(Target(b) + engine::Vec2{0.05f, 0.0f}, CellColor::Purple, 4);
    EXPECT_EQ(FxTrail::TrailRemainCount(), before + 1);
    b.Run(1);
    EXPECT_TRUE(t->Arrived());
    EXPECT_EQ(t->GetObject().Position(), Target(b));
    EXPECT_EQ(FxTrail::TrailRemainCount(), before);
    EXPECT_EQ(b.Model()->basicAttackStack, 4);
}

TEST(FxTrail, TheCounterReturnsToZeroWithTheLastArrivalHalfASecondBeforeTheLastObjectGoes) {
    Board b(board_test::kAllColors, Curves({{0.0f, 0.0f}}, {{0.0f, 6.0f}}));
    const int before = FxTrail::TrailRemainCount();
    std::vector<engine::Weak<engine::Object>> objects;
    for (int i = 0; i < 5; ++i) {
        FxTrail* t =
            b.board.trails->Spawn({-3.0f + 1.5f * float(i), -6.0f - 0.2f * float(i)}, CellColor::Yellow, 1);
        // Handles to the objects are kept, as a trail pointer would dangle once its object is
        // removed.
        objects.push_back(t->GetObject().Handle());
    }
    EXPECT_EQ(FxTrail::TrailRemainCount(), before + 5);
    const int arrived = b.RunUntil([&] { return FxTrail::TrailRemainCount() == before; });
    ASSERT_GT(arrived, 0);
    EXPECT_EQ(b.Model()->basicAttackStack, 5);
    // Arrival and removal are separate moments: the counter has just dropped, and from here the
    // last object has kArrivalWait left.
    const double at = b.e.GetTime().time;
    ASSERT_GT(b.RunUntil([&] {
        for (auto& o : objects)
            if (o) return false;
        return true;
    }),
              0);
    EXPECT_NEAR(b.e.GetTime().time - at, FxTrail::kArrivalWait, 2.0 * board_test::kDt);
}

TEST(FxTrail, AHeartTrailDeliversLikeAnyOther) {
    Board b(board_test::kAllColors, Curves({{0.0f, 0.0f}}, {{0.0f, 40.0f}}));
    b.board.trails->Spawn({0.0f, -5.0f}, CellColor::Heart, 3);
    int counted = 0;
    b.Model()->OnCount.Subscribe([&](int c) { counted += c; });
    b.Run(30);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(b.Model()->basicAttackStack, 3);
}

TEST(FxTrail, ATrailRemovedInFlightDeliversNothingAndLeavesTheCounterBalanced) {
    Board b(board_test::kAllColors, Curves({{0.0f, 0.0f}}, {{0.0f, 0.5f}}));
    const int before = FxTrail::TrailRemainCount();
    FxTrail* t = b.board.trails->Spawn({0.0f, -6.0f}, CellColor::Blue, 2);
    b.Run(3);
    EXPECT_EQ(FxTrail::TrailRemainCount(), before + 1);
    // At 0.5 units per second three frames cover a tiny part of the way, so the trail is removed
    // well before arriving; its count of 2 must be lost, yet the counter must still drop.
    b.e.Destroy(&t->GetObject());
    b.Run(1);
    EXPECT_EQ(FxTrail::TrailRemainCount(), before);
    EXPECT_EQ(b.Model()->basicAttackStack, 0);
}

TEST(FxTrail, KeepsFlyingWhileTheGameIsPaused) {
    Board b(board_test::kAllColors, Curves({{0.0f, 0.0f}}, {{0.0f, 20.0f}}));
    // A time scale of 0 stops scaled time, so arriving within 120 frames shows that trails advance
    // without it.
    b.e.GetTime().timeScale = 0.0f;
    FxTrail* t = b.board.trails->Spawn({0.0f, -6.0f}, CellColor::Blue, 2);
    b.RunUntil([&] { return t->Arrived(); }, 120);
    EXPECT_TRUE(t->Arrived());
    EXPECT_EQ(b.Model()->basicAttackStack, 2);
    b.e.GetTime().timeScale = 1.0f;
}

}  // namespace
