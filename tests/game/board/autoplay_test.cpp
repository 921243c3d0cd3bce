// The built-in player on a full board with gravity and spawners: it plays only through scripted
// pointer input, repeats itself exactly for a seed, and every count it sends arrives.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody2d.h"
#include "game/board/autoplay.h"
#include "game/board/autoplay_planner.h"
#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using game::Cell;
using game::CellColor;

void RealBoard(game::BoardData& d) {
    d = game::BoardData{};  // the shipped defaults: spawners and all
}

std::string Play(uint64_t seed, int frames, game::AutoplaySummary* out = nullptr) {
    Board b(game::stageCellType::heart | game::stageCellType::blue | game::stageCellType::purple, RealBoard,
            true, seed);
    engine::Weak<game::Autoplay> bot = game::StartAutoplay(b.e);
    b.Run(frames);
    // Let the last gesture end and its trails land; the player starts no new touch meanwhile.
    bot->SetEnabled(false);
    b.RunUntil(
        [&] {
            return !b.Input().ScriptPlaying() && !b.Input().Pointer().held &&
                   b.State() == game::CellManager::State::Idle && game::FxTrail::TrailRemainCount() == 0;
        },
        900);
    game::AutoplaySummary s = bot->Summary();
    if (out) *out = s;
    b.e.Destroy(&bot->GetObject());
    return game::AutoplaySummaryJson(s);
}

TEST(Autoplay, TheSameSeedGivesTheSameSummaryAndEveryCountArrives) {
    game::AutoplaySummary s;
    const std::string first = Play(7, 600, &s);
    EXPECT_EQ(Play(7, 600), first);
    EXPECT_GE(s.touches, 3);
    // Every press landed on a cell: each started a chain or a blast (blasts may set off more).
    EXPECT_GE(s.chains + s.bombsExploded, s.touches);
    EXPECT_GE(s.chains, 1);
    EXPECT_GT(s.cellsDestroyed, s.touches);
    EXPECT_EQ(s.countDelivered, s.countSent);
    EXPECT_EQ(s.trailsInFlight, 0);
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.stage, 1);
}

TEST(Autoplay, ARunOfKnownLengthEndsWithEveryTrailLanded) {
    Board b(game::stageCellType::heart | game::stageCellType::blue | game::stageCellType::purple, RealBoard,
            true, 3);
    engine::Weak<game::Autoplay> bot = game::StartAutoplay(b.e, 540);
    b.Run(540);
    const game::AutoplaySummary s = bot->Summary();
    EXPECT_GE(s.touches, 2);
    EXPECT_EQ(s.frames, 540);
    EXPECT_EQ(s.countDelivered, s.countSent);
    EXPECT_EQ(s.trailsInFlight, 0);
    b.e.Destroy(&bot->GetObject());
}

TEST(Autoplay, AnotherSeedPlaysAnotherGame) {
    EXPECT_NE(Play(7, 360), Play(8, 360));
}

TEST(Autoplay, SummaryIsOneLineOfJsonInAFixedOrder) {
    game::AutoplaySummary s;
    s.stage = 2;
    s.seed = 42;
    s.frames = 100;
    s.touches = 3;
    s.countSent = 9;
    s.countDelivered = 9;
    EXPECT_EQ(
        game::AutoplaySummaryJson(s),
        "{\"stage\":2,\"seed\":42,\"frames\":100,\"touches\":3,\"chains\":0,\"cellsDestroyed\":0,"
        "\"bombsMade\":0,\"bombsExploded\":0,\"countSent\":9,\"countDelivered\":9,\"trailsInFlight\":0}\n");
}

TEST(AutoplayPlanner, PicksTheLargestChainOrBlastAndItsFirstCell) {
    Board b;
    b.Place(CellColor::Blue, {-3.0f, -4.0f});
    Cell& firstGreen = b.Place(CellColor::Green, {0.0f, -4.0f});
    b.Place(CellColor::Green, {1.0f, -4.0f});
    b.Place(CellColor::Green, {2.0f, -4.0f});
    b.Place(CellColor::Blue, {-2.0f, -4.0f});
    game::TouchPlan plan = game::PlanBestTouch(Cell::CellContainer, 1.4f);
    EXPECT_EQ(plan.root, &firstGreen);
    EXPECT_EQ(plan.size, 3);
    EXPECT_EQ(plan.depth, 2);

    // A bomb whose blast takes four cells beats the chain of three.
    Cell& bomb = b.PlaceBomb(CellColor::Purple, {-2.5f, -5.0f}, 1.5f);
    b.Place(CellColor::Yellow, {-3.5f, -5.3f});
    plan = game::PlanBestTouch(Cell::CellContainer, 1.4f);
    EXPECT_EQ(plan.root, &bomb);
    EXPECT_EQ(plan.size, 4);
}

TEST(Autoplay, PressesThroughThePointerAndSpendsTouchesLikeAFinger) {
    Board b;
    b.ToPlayerPhase();
    std::vector<Cell*> row;
    for (int i = 0; i < 3; ++i) row.push_back(&b.Place(CellColor::Heart, {-1.0f + float(i), -5.0f}));
    b.Place(CellColor::Blue, {3.0f, -5.0f});
    engine::Weak<game::Autoplay> bot = game::StartAutoplay(b.e);
    bool sawHeld = false;
    b.RunUntil(
        [&] {
            sawHeld = sawHeld || b.Input().Pointer().held;
            return bot->Touches() > 0 && !bot->Pressing();
        },
        300);
    EXPECT_TRUE(sawHeld);
    ASSERT_GT(b.RunUntil([&] { return b.State() == game::CellManager::State::Idle; }), 0);
    EXPECT_EQ(b.TouchesLeft(), 2);
    EXPECT_EQ(b.Manager()->Stats().Chains, 1);
    EXPECT_EQ(b.Manager()->Stats().CellsDestroyed, 3);
}

}  // namespace
