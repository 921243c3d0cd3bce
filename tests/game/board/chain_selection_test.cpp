// Chain selection and drawing through the engine: scripted pointer input picks cells on a board
// without gravity or spawners, so every cell stays where the test put it.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/board/cell_line_render.h"
#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using game::Cell;
using game::CellColor;
using State = game::CellManager::State;

// Drives chain selection with scripted touches and checks both what is picked and what is drawn. A
// test runs to the player or fever phase, places cells at fixed points and queues a gesture, which
// takes effect only in the frames run afterwards. The picked cells, depths and parents come from
// the manager's SelectedCells, and the drawing from its lines and the number objects under
// CellNumberSpawner. Numbers already being destroyed are skipped, so the helpers see only the
// current drawing.
std::vector<std::string> NumberTexts(const Board& b) {
    std::vector<std::string> out;
    for (engine::Object* o : b.Manager()->CellNumberSpawner->Children()) {
        if (o->IsDestroying() || o->Name() != std::string(game::board_templates::kCellNumber) + "(Clone)")
            continue;
        out.push_back(o->GetComponentInChildren<engine::TextRenderer>(true)->Text);
    }
    return out;
}

// Divides by the configured font size, so tests compare the growth factor alone, whatever size the
// board data sets.
std::vector<float> NumberSizes(const Board& b) {
    std::vector<float> out;
    for (engine::Object* o : b.Manager()->CellNumberSpawner->Children()) {
        if (o->IsDestroying() || o->Name() != std::string(game::board_templates::kCellNumber) + "(Clone)")
            continue;
        out.push_back(o->GetComponentInChildren<engine::TextRenderer>(true)->FontSize /
                      b.boardData.Effects.NumberFontSize);
    }
    return out;
}

// Plain pointers into the scene: one dangles once its cell is destroyed, so use a member after a
// release only if its cell was not in the chain.
struct Row {
    Cell* a;
    Cell* b;
    Cell* c;
    Cell* far;
};

// A-B and B-C closer than the link distance, A-C farther; the fourth blue cell links to none.
Row PlaceRow(Board& b) {
    Row r;
    r.a = &b.Place(CellColor::Blue, {-1.0f, -4.0f});
    r.b = &b.Place(CellColor::Blue, {0.0f, -4.0f});
    r.c = &b.Place(CellColor::Blue, {1.0f, -4.0f});
    // Neighbours in the row are 1.0 apart, inside the link distance of 1.4; A to C is 2.0, and
    // this cell is 2.4 from C.
    r.far = &b.Place(CellColor::Blue, {3.4f, -4.0f});
    return r;
}

TEST(ChainSelection, BreadthFirstDepthsAndParentsFollowTheTouchedCell) {
    Board b;
    b.ToPlayerPhase();
    Row r = PlaceRow(b);

    b.Press(r.a->Position());
    b.Run(1);
    EXPECT_EQ(b.SelectedList(), (std::vector<Cell*>{r.a, r.b, r.c}));
    EXPECT_EQ(b.Depths(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(b.Parents(), (std::vector<Cell*>{nullptr, r.a, r.b}));

    // Moving while pressed restarts the search from the new cell: A and C are now both one step
    // from B, and A comes first.
    b.MoveTo(r.b->Position());
    b.Run(1);
    EXPECT_EQ(b.SelectedList(), (std::vector<Cell*>{r.b, r.a, r.c}));
    EXPECT_EQ(b.Depths(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(b.Parents(), (std::vector<Cell*>{nullptr, r.b, r.b}));

    b.MoveTo(r.far->Position());
    b.Run(1);
    EXPECT_EQ(b.SelectedList(), (std::vector<Cell*>{r.far}));
}

TEST(ChainSelection, DrawsLayerByLayerWithGrowingNumbersAndLinesToParents) {
    Board b;
    b.ToPlayerPhase();
    Row r = PlaceRow(b);
    const float setDelay = b.Manager()->setDelay;

    b.Press(r.a->Position());
    b.Run(1);
    EXPECT_EQ(NumberTexts(b), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(b.Manager()->lines.empty());

    // Each deeper layer follows setDelay of real time later.
    const int layerFrames = int(std::ceil(setDelay / board_test::kDt)) + 1;
    // A delay of 0.1 s is 6 frames, and one more is added as a margin. That is short of the 12
    // frames two layers need, so exactly one new layer appears.
    b.Run(layerFrames);
    EXPECT_EQ(NumberTexts(b), (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(b.Manager()->lines.size(), 1u);
    const game::CellLineRender* line = b.Manager()->lines[0].Get();
    // A line runs from the deeper cell to its parent.
    EXPECT_EQ(line->startPos, r.b->Position());
    EXPECT_EQ(line->endPos, r.a->Position());
    EXPECT_EQ(line->GetObject().GetComponent<engine::LineRenderer>()->Points,
              (std::vector<engine::Vec2>{r.b->Position(), r.a->Position()}));

    b.Run(layerFrames);
    EXPECT_EQ(NumberTexts(b), (std::vector<std::string>{"1", "2", "3"}));
    const std::vector<float> sizes = NumberSizes(b);
    ASSERT_EQ(sizes.size(), 3u);
    // The factor starts at 0.95 and grows by 0.2 for each cell.
    EXPECT_NEAR(sizes[0], 0.95f, 1e-5f);
    EXPECT_NEAR(sizes[1], 1.15f, 1e-5f);
    EXPECT_NEAR(sizes[2], 1.35f, 1e-5f);
}

TEST(ChainSelection, NumbersStopGrowingFromTheFourthCell) {
    Board b;
    b.ToPlayerPhase();
    for (int i = 0; i < 6; ++i) b.Place(CellColor::Green, {-2.5f + float(i), -4.0f});
    b.Press({-2.5f, -4.0f});
    // The sixth cell is at depth 5 and due after 0.5 s, so one second draws them all.
    b.Run(60);
    const std::vector<float> sizes = NumberSizes(b);
    ASSERT_EQ(sizes.size(), 6u);
    // The fourth cell would reach 0.95 + 3 * 0.2 = 1.55, but the factor is capped at 1.5.
    for (size_t i = 3; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i], 1.5f, 1e-5f) << i;
}

TEST(ChainSelection, HoldingStillBuildsAndDrawsOnce) {
    Board b;
    b.ToPlayerPhase();
    Row r = PlaceRow(b);
    b.Press(r.a->Position());
    b.Run(30);
    ASSERT_EQ(b.Manager()->lines.size(), 2u);
    // Keeps handles to the drawn lines. A redraw would put other lines in the list and end these,
    // which the loop below would catch even with the count unchanged.
    const auto first = b.Manager()->lines;
    b.Run(30);
    ASSERT_EQ(b.Manager()->lines.size(), 2u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(b.Manager()->lines[i] == first[i]);
        EXPECT_TRUE(first[i]);
    }
    EXPECT_EQ(b.Manager()->ShownNumberCount(), 3u);
}

TEST(ChainSelection, TheTouchedCellPulsesAndEndsAtItsOwnSize) {
    Board b;
    b.ToPlayerPhase();
    Cell& c = b.Place(CellColor::Heart, {0.0f, -4.0f});
    // The pulse scales the object that carries the renderer, so its scale is read here and not the
    // cell's own.
    engine::Object& look = c.renderer->GetObject();
    b.Press(c.Position());
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        b.Run(1);
        // The peak falls somewhere within the 30 frames, so it has to be collected frame by frame.
        largest = std::max(largest, look.LocalScale().x);
    }
    EXPECT_FLOAT_EQ(largest, 1.06f);
    EXPECT_FLOAT_EQ(look.LocalScale().x, 1.0f);
}

TEST(ChainSelection, BombsNeverJoinANormalChain) {
    Board b;
    b.ToPlayerPhase();
    Cell& blue = b.Place(CellColor::Blue, {0.0f, -4.0f});
    Cell& other = b.Place(CellColor::Blue, {1.0f, -4.0f});
    // Same colour and only 1.0 away, so nothing but its being a bomb keeps it out of the chain.
    b.PlaceBomb(CellColor::Blue, {-1.0f, -4.0f}, 2.0f);
    b.Press(blue.Position());
    b.Run(1);
    EXPECT_EQ(b.SelectedList(), (std::vector<Cell*>{&blue, &other}));
}

TEST(ChainSelection, ABombSelectsEveryCellInItsRangeOtherBombsIncludedAllAtOnce) {
    Board b;
    b.ToPlayerPhase();
    Cell& near1 = b.Place(CellColor::Yellow, {1.0f, -4.0f});
    Cell& bomb = b.PlaceBomb(CellColor::Purple, {0.0f, -4.0f}, 1.9f);
    Cell& near2 = b.Place(CellColor::Heart, {-1.0f, -4.0f});
    // 1.05 from the touched bomb, inside its range of 1.9. This bomb's own range of 1.0 plays no
    // part in the selection.
    Cell& otherBomb = b.PlaceBomb(CellColor::Green, {0.0f, -2.95f}, 1.0f);
    b.Place(CellColor::Yellow, {2.0f, -4.0f});  // beyond the range (distance 2.0)
    b.Place(CellColor::Heart, {0.0f, -6.0f});   // likewise
    b.Press(bomb.Position());
    b.Run(1);
    // The touched bomb leads although it was placed second; the rest follow in the order they were
    // placed.
    EXPECT_EQ(b.SelectedList(), (std::vector<Cell*>{&bomb, &near1, &near2, &otherBomb}));
    // With every depth at 0 there are no later layers to wait for, so after a single frame all
    // four numbers and the three lines to the bomb are there.
    EXPECT_EQ(b.Depths(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(b.Parents(), (std::vector<Cell*>{nullptr, &bomb, &bomb, &bomb}));
    EXPECT_EQ(NumberTexts(b), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(b.Manager()->lines.size(), 3u);
}

TEST(ChainSelection, AnIsolatedCellIsAChainOfOneWithoutLines) {
    Board b;
    b.ToPlayerPhase();
    Cell& c = b.Place(CellColor::Purple, {0.0f, -4.0f});
    // Close enough to link, but of another colour.
    b.Place(CellColor::Blue, {1.0f, -4.0f});
    b.Press(c.Position());
    b.Run(20);
    EXPECT_EQ(b.SelectedList(), (std::vector<Cell*>{&c}));
    EXPECT_EQ(NumberTexts(b), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(b.Manager()->lines.empty());
}

TEST(ChainSelection, SlidingOntoEmptySpaceDropsTheDrawingAndAReleaseThereSpendsNoTouch) {
    Board b;
    b.ToPlayerPhase();
    Row r = PlaceRow(b);
    b.Press(r.a->Position());
    b.Run(30);
    ASSERT_EQ(b.Manager()->lines.size(), 2u);

    // The nearest cell is about 2.7 away, so the pointer is over none.
    b.MoveTo({-2.0f, -6.5f});
    b.Run(1);
    EXPECT_TRUE(b.Manager()->lines.empty());
    EXPECT_EQ(b.Manager()->ShownNumberCount(), 0u);
    EXPECT_TRUE(b.Manager()->SelectedCells.empty());

    b.Release();
    b.Run(30);
    // The fixture gives three touches a turn, so all of them are left.
    EXPECT_EQ(b.TouchesLeft(), 3);
    EXPECT_EQ(b.State(), State::Idle);
    EXPECT_EQ(b.LiveCells(), 4u);
    EXPECT_EQ(b.Manager()->Stats().Releases, 0);
}

TEST(ChainSelection, AReleaseSpendsOneTouchAndTheBoardTakesNoPickUntilIdle) {
    Board b;
    b.ToPlayerPhase();
    Row r = PlaceRow(b);
    b.Tap(r.a->Position());
    // Tap has already run the frame that reads the release, so destruction has begun.
    EXPECT_EQ(b.State(), State::DestroyChain);
    EXPECT_EQ(b.TouchesLeft(), 2);
    EXPECT_EQ(b.Manager()->Stats().Releases, 1);

    b.Press(r.far->Position());
    b.Run(3);
    // This cell is outside the chain and still on the board, so only the manager's state stops the
    // pick.
    EXPECT_NE(b.Manager()->SelectedCell(), r.far);
    b.Release();
    b.Run(1);
    EXPECT_EQ(b.TouchesLeft(), 2);

    // RunUntil gives -1 on a timeout, so this also fails if the board never returns to idle.
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
    b.Tap(r.far->Position());
    EXPECT_EQ(b.TouchesLeft(), 1);
}

TEST(ChainSelection, InAFeverASecondChainIsTakenWhileTheFirstIsStillBeingDestroyed) {
    Board b;
    b.ToFeverPhase();
    // A deep red row, so its destruction runs for several layers.
    std::vector<Cell*> row;
    for (int i = 0; i < 6; ++i) row.push_back(&b.Place(CellColor::Heart, {-3.0f + float(i), -3.0f}));
    Cell& blue1 = b.Place(CellColor::Blue, {-1.0f, -6.0f});
    Cell& blue2 = b.Place(CellColor::Blue, {0.0f, -6.0f});

    b.Tap(row.front()->Position());
    ASSERT_EQ(b.State(), State::DestroyChain);
    // Weak handles, because these cells are destroyed during the test and a plain pointer could
    // not tell that.
    const engine::Weak<Cell> lastRed = engine::WeakOf(row.back());
    b.Tap(blue1.Position());
    EXPECT_EQ(b.Manager()->Stats().Releases, 2);
    // The second tap took only 4 frames, too few for the destruction to reach the far end of a row
    // of six.
    ASSERT_TRUE(lastRed);  // the first chain is still on its way out
    EXPECT_FALSE(lastRed->IsDestroying());
    const engine::Weak<Cell> second = engine::WeakOf(&blue2);
    b.Run(120);
    EXPECT_FALSE(lastRed);
    EXPECT_FALSE(second);
    // The blue pair leaves no bomb of its own.
    ASSERT_EQ(b.LiveCells(), 1u);  // the red chain of six left its bomb
    EXPECT_EQ(Cell::CellContainer[0]->type, game::CellType::bomb);
    EXPECT_EQ(Cell::CellContainer[0]->color, CellColor::Heart);
}

TEST(ChainSelection, AfterTheResultTouchesDoNothingAndThePhysicsRuns) {
    Board b;
    b.ToPlayerPhase();
    Row r = PlaceRow(b);
    // The battle is ended from inside a frame, before the press is queued, so the touch arrives
    // when the result is already set.
    b.CallInFrame([&] { b.Model()->Lose(); });
    b.Press(r.a->Position());
    b.Run(5);
    EXPECT_TRUE(b.Manager()->SelectedCells.empty());
    EXPECT_EQ(b.Physics().GetSimulationMode(), engine::SimulationMode::Automatic);
    b.Release();
    b.Run(2);
    EXPECT_EQ(b.TouchesLeft(), 3);
}

}  // namespace
