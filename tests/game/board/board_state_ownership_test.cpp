// The board's cross-object state belongs to the engine that runs it: the live cells to the scene,
// the spawn weights and the trails in flight to the engine, across its scene loads.
#include <gtest/gtest.h>

#include <memory>

#include "board_fixture.h"

namespace {

using board_test::Board;
using game::Cell;
using game::CellColor;
using game::CellSpawner;
using game::FxTrail;

engine::Vec2 OwnershipTrailStart(Board& b) {
    return b.board.trails->GetObject().Position() + engine::Vec2{-3.0f, 0.0f};
}

TEST(BoardStateOwnership, TheLiveCellsAreTheSceneOwnAndEachEngineKeepsItsWeightsAndTrails) {
    auto first = std::make_unique<Board>();
    first->Place(CellColor::Blue, {0.0f, 0.0f});
    first->Place(CellColor::Green, {2.0f, 0.0f});
    CellSpawner::probabilities[CellColor::Blue] = 40.0f;
    first->board.trails->Spawn(OwnershipTrailStart(*first), CellColor::Blue, 1);
    ASSERT_EQ(Cell::CellContainer.size(), 2u);
    ASSERT_EQ(FxTrail::TrailRemainCount(), 1);
    {
        Board second;  // reached from outside any call, as the newest engine
        EXPECT_TRUE(Cell::CellContainer.empty());
        EXPECT_TRUE(CellSpawner::probabilities.Get().empty());
        EXPECT_EQ(FxTrail::TrailRemainCount(), 0);
        second.Place(CellColor::Heart, {0.0f, 0.0f});
        EXPECT_EQ(Cell::CellContainer.size(), 1u);
        EXPECT_EQ(first->e.SceneState<engine::SceneListState<Cell*>>().items.size(), 2u);
    }
    EXPECT_EQ(Cell::CellContainer.size(), 2u);

    // A new scene starts with no cells; the weights and the count of trails carry over, and a trail
    // that goes with the old scene is counted off.
    first->e.LoadScene("BoardTest");
    EXPECT_TRUE(Cell::CellContainer.empty());
    EXPECT_EQ(CellSpawner::probabilities.Get().at(CellColor::Blue), 40.0f);
    EXPECT_EQ(FxTrail::TrailRemainCount(), 0);
    first->board.trails->Spawn(OwnershipTrailStart(*first), CellColor::Blue, 1);
    first->e.LoadScene("Empty");
    first->e.LoadScene("BoardTest");
    EXPECT_EQ(FxTrail::TrailRemainCount(), 0);
    first->board.trails->Spawn(OwnershipTrailStart(*first), CellColor::Blue, 1);
    first->Run(1);
    EXPECT_EQ(FxTrail::TrailRemainCount(), 1) << "a trail in flight is counted across frames";
}

}  // namespace
