// The physics freeze: the world stands still while a finger is down (unless a caught bomb is about
// to go off) and while a chain is destroyed, in the player's phase and the pause after it; never in
// the other phases. Checked on a falling cell with gravity on.
#include <gtest/gtest.h>

#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using game::Cell;
using game::CellColor;
using State = game::CellManager::State;

// A cell high in the well, free to fall for a while.
Cell& Faller(Board& b) {
    return b.Place(CellColor::Yellow, {3.0f, -2.0f});
}

// Whether the faller moved over a few frames.
bool Falls(Board& b, Cell& c, int frames = 4) {
    const float y = c.Position().y;
    b.Run(frames);
    return c.Position().y < y - 1e-4f;
}

TEST(PhysicsFreeze, AFingerDownInThePlayerPhaseStopsTheCellsAndTheyFallAgainAfterRelease) {
    Board b(board_test::kAllColors, {}, true);
    b.ToPlayerPhase();
    Cell& c = Faller(b);
    EXPECT_TRUE(Falls(b, c));
    b.Press({-3.0f, -7.0f});  // anywhere: a held finger is enough
    b.Run(1);
    EXPECT_EQ(b.Physics().GetSimulationMode(), engine::SimulationMode::Script);
    EXPECT_FALSE(Falls(b, c));
    b.Release();
    b.Run(1);
    EXPECT_TRUE(Falls(b, c));
}

TEST(PhysicsFreeze, TheBoardStandsStillWhileAChainIsDestroyedAndMovesOnceIdle) {
    Board b(board_test::kAllColors, {}, true);
    b.ToPlayerPhase();
    // A chain resting on the floor, and the faller above.
    std::vector<Cell*> row;
    for (int i = 0; i < 4; ++i) row.push_back(&b.Place(CellColor::Green, {-3.5f + float(i), -7.08f}));
    b.Run(30);
    Cell& c = Faller(b);
    b.Tap(row.front()->Position());
    ASSERT_EQ(b.State(), State::DestroyChain);
    EXPECT_FALSE(Falls(b, c, 8));
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
    b.Run(1);
    EXPECT_TRUE(Falls(b, c));
}

TEST(PhysicsFreeze, InAFeverTheCellsKeepMovingThroughout) {
    Board b(board_test::kAllColors, {}, true);
    b.ToFeverPhase();
    Cell& c = Faller(b);
    b.Press({-3.0f, -7.0f});
    b.Run(1);
    EXPECT_EQ(b.Physics().GetSimulationMode(), engine::SimulationMode::Automatic);
    EXPECT_TRUE(Falls(b, c));
}

TEST(PhysicsFreeze, AHeldFingerFreezesInThePauseAfterThePlayerPhaseButNotInTheEnemyPhase) {
    Board b(board_test::kAllColors, {}, true);
    b.ToPlayerPhase();
    // Spend the three touches on three lone cells.
    for (int i = 0; i < 3; ++i) {
        Cell& lone = b.Place(CellColor::Blue, {-3.5f + 1.2f * float(i), -7.08f});
        b.Run(2);
        b.Tap(lone.Position());
        ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
    }
    ASSERT_GT(b.RunUntil([&] { return b.Turn() == game::Turn::Delay; }), 0);
    Cell& c = Faller(b);
    b.Press({-3.0f, -7.0f});
    b.Run(1);
    EXPECT_FALSE(Falls(b, c, 3));
    b.Release();

    ASSERT_GT(b.RunUntil([&] { return b.Turn() == game::Turn::Enemy; }), 0);
    Cell& d = b.Place(CellColor::Purple, {-3.0f, -2.0f});
    b.Press({3.0f, -7.0f});
    b.Run(1);
    EXPECT_TRUE(Falls(b, d, 3));
}

TEST(PhysicsFreeze, AHeldFingerDoesNotFreezeTheWaitBeforeACaughtBombExplodes) {
    Board b(
        board_test::kAllColors, [](game::BoardData& d) { d.Manager.bombDestroyBombDelayNormal = 1.0f; },
        true);
    b.ToPlayerPhase();
    b.PlaceBomb(CellColor::Blue, {-2.0f, -7.0f}, 0.5f);
    Cell& root = b.PlaceBomb(CellColor::Purple, {-3.0f, -7.0f}, 1.5f);
    b.Run(20);
    Cell& c = Faller(b);
    b.Tap(root.Position());
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::BombDelay; }), 0);
    b.Press({0.0f, -5.0f});
    b.Run(1);
    EXPECT_TRUE(Falls(b, c));
}

TEST(PhysicsFreeze, IsTimeStoppedFollowsPointerStateAndPhase) {
    Board b;
    EXPECT_EQ(b.Turn(), game::Turn::Enemy);
    b.Press({0.0f, -5.0f});
    b.Run(1);
    EXPECT_FALSE(b.Manager()->IsTimeStopped());  // enemy phase
    b.Release();
    b.ToPlayerPhase();
    EXPECT_FALSE(b.Manager()->IsTimeStopped());  // no finger, idle
    b.Press({0.0f, -5.0f});
    b.Run(1);
    EXPECT_TRUE(b.Manager()->IsTimeStopped());
    b.Release();
    b.Run(1);
    EXPECT_FALSE(b.Manager()->IsTimeStopped());
}

}  // namespace
