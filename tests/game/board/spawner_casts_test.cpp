// The shipped board's spawners each test their box every physics step. Once the board is full and
// nothing spawns, all those casts of a step share one pass over the bodies (or none, when nothing
// has moved).
#include <gtest/gtest.h>

#include "game/board/cell_spawner.h"
#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;

void ShippedSpawners(game::BoardData& d) {
    d.Layout.SpawnerCount = game::BoardData{}.Layout.SpawnerCount;
}

TEST(SpawnerCasts, ThoseOfOneStepShareOnePassOverTheBodies) {
    Board b(board_test::kAllColors, ShippedSpawners, true);
    ASSERT_GT(b.board.spawners.size(), 1u);
    b.ToPlayerPhase();
    b.Run(600);  // fill and settle
    const size_t full = b.LiveCells();
    ASSERT_GT(full, 20u);

    engine::Physics& physics = b.Physics();
    const long passes = physics.TransformSyncs();
    const long steps = physics.StepCount();
    b.Run(120);
    ASSERT_EQ(b.LiveCells(), full) << "the board was not full yet";
    ASSERT_GT(physics.StepCount(), steps);
    EXPECT_LE(physics.TransformSyncs() - passes, physics.StepCount() - steps);
}

}  // namespace
