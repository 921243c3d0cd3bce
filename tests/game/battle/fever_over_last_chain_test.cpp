// A fever started while the turn's last chain is still being destroyed, on the battle core and the
// board as the game builds them, with the chain made by a scripted finger.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using game::CellColor;
using game::Turn;

TEST(FeverOverTheLastChain, RunsItsWholeTimeThenTheAttackEnemyAndPlayerPhasesFollow) {
    // Five cells in a row, touched at one end: the board is busy for 1.2 s after the release (four
    // layers, the bomb check and the new bomb). Pressed at these frames after the release, the
    // board settles during the fever's blocked start; for the earlier presses the pause before the
    // attack phase (0.3 s) would end inside the fever, for the later ones before it begins.
    for (int pressedAfter : {0, 6, 12, 30}) {
        SCOPED_TRACE(pressedAfter);
        Board b;
        const game::TurnManager& turns = *b.Turns();
        b.ToPlayerPhase();
        b.Turns()->PlayerTouch();
        b.Turns()->PlayerTouch();
        std::vector<game::Cell*> row;
        for (int i = 0; i < 5; ++i) row.push_back(&b.Place(CellColor::Blue, {float(i) - 2.0f, -4.0f}));
        b.Run(1);
        b.Tap(row.front()->Position());
        ASSERT_EQ(b.State(), game::CellManager::State::DestroyChain);
        b.Run(pressedAfter);
        ASSERT_EQ(b.State(), game::CellManager::State::DestroyChain);
        ASSERT_EQ(b.Turn(), Turn::Player);
        b.Turns()->Fever();
        const double asked = b.e.GetTime().time;

        std::vector<Turn> phases;
        std::vector<double> starts;
        Turn last = b.Turn();
        b.RunUntil(
            [&] {
                if (turns.CurrentTurn() != last) {
                    last = turns.CurrentTurn();
                    phases.push_back(last);
                    starts.push_back(b.e.GetTime().time);
                }
                return !phases.empty() && last == Turn::Player;
            },
            60 * 20);
        const std::vector<Turn> expected{Turn::Fever, Turn::PlayerAttack, Turn::Delay, Turn::Enemy, Turn::Player};
        EXPECT_EQ(phases, expected);
        if (phases != expected) continue;
        EXPECT_NEAR(starts[0] - asked, 1.2, board_test::kDt + 1e-4);
        EXPECT_NEAR(starts[1] - starts[0], 5.0, board_test::kDt + 1e-4);
        b.Run(1);
        EXPECT_EQ(turns.TurnCount, 3);
    }
}

}  // namespace
