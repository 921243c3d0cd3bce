// The skills of the built-in player as plain rules over a board of placed cells: what each one
// presses, how its dice draw, and that the dice leave the game's own random stream alone.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/random.h"
#include "game/board/autoplay.h"
#include "game/board/autoplay_skill.h"
#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using game::AutoplaySkill;
using game::Cell;
using game::CellColor;
using game::SkillDice;
using game::TouchPlan;

// Cells in a row stand 1.0 apart and the next but one 2.0, so at 1.4 a chain passes from neighbour
// to neighbour and cannot skip a cell. The depths expected below rest on this.
constexpr float kSkillLink = 1.4f;

TEST(AutoplaySkill, EveryNameNamesItsSkillAndAnUnknownNameNamesNone) {
    const struct {
        const char* name;
        AutoplaySkill skill;
    } cases[] = {{"strong", AutoplaySkill::Strong}, {"careless", AutoplaySkill::Careless}, {"casual", AutoplaySkill::Casual}};
    for (const auto& c : cases) {
        EXPECT_EQ(game::AutoplaySkillNamed(c.name), c.skill) << c.name;
        EXPECT_STREQ(game::AutoplaySkillName(c.skill), c.name);
        EXPECT_NE(game::AutoplaySkillNames().find(c.name), std::string::npos);
    }
    // The lookup is case-sensitive, and a name it does not know gives nullopt, not a default
    // skill.
    EXPECT_EQ(game::AutoplaySkillNamed("Strong"), std::nullopt);
    EXPECT_EQ(game::AutoplaySkillNamed(""), std::nullopt);
    EXPECT_EQ(game::AutoplaySkillNamed("expert"), std::nullopt);
}

TEST(SkillDice, TheSameRunSeedDrawsTheSameAndAnotherSeedOtherwise) {
    SkillDice a = SkillDice::ForRun(42), b = SkillDice::ForRun(42), c = SkillDice::ForRun(43);
    // Each pass draws once from all three dice, so draws at the same position are compared. Asking
    // for more than 45 of 50 to differ leaves room for a few chance matches between the two seeds.
    int differ = 0;
    for (int i = 0; i < 50; ++i) {
        const uint32_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        differ += x != c.Next();
    }
    EXPECT_GT(differ, 45);
}

TEST(SkillDice, DrawsEvenlyWithinTheirBounds) {
    SkillDice d = SkillDice::ForRun(7);
    std::map<int, int> counts;
    // An even draw gives each of the three values about 2000 of the 6000, and the limits below
    // allow 10 percent either way. The seed is fixed, so the counts are the same on each run.
    for (int i = 0; i < 6000; ++i) ++counts[d.Below(3)];
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [value, n] : counts) {
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 3);
        EXPECT_GT(n, 1800) << value;
        EXPECT_LT(n, 2200) << value;
    }
    EXPECT_EQ(d.Below(1), 0);
    // A bound of zero still gives 0, so a caller with nothing to choose from gets a value back.
    EXPECT_EQ(d.Below(0), 0);
    // Both start at the far end, so the first draws replace them. The range includes 0.3 and
    // excludes 1.0; 2000 draws over a width of 0.7 lie close enough together to come within 0.02
    // of both ends.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float v = d.Between(0.3f, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 0.3f);
    EXPECT_LT(low, 0.32f);
    EXPECT_LT(high, 1.0f);
    EXPECT_GT(high, 0.98f);
}

// A row of three greens, a lone blue, a row of four yellows, a pair of hearts and a bomb.
struct SkillBoard {
    // The pointers below borrow cells placed through this board, so they are good only while it
    // lives and the cells are not destroyed.
    Board b;
    std::vector<Cell*> greens, yellows, hearts;
    Cell* blue = nullptr;
    Cell* bomb = nullptr;

    // Rows lie 3 units apart and the blue stands 3 units from the first yellow, beyond the link
    // distance, so the chains are exactly 3, 1, 4 and 2 cells: ten normal cells in all. Tests that
    // must not meet a bomb pass false.
    explicit SkillBoard(bool withBomb = true) {
        for (int i = 0; i < 3; ++i) greens.push_back(&b.Place(CellColor::Green, {-4.0f + float(i), -6.0f}));
        blue = &b.Place(CellColor::Blue, {-4.0f, -3.0f});
        for (int i = 0; i < 4; ++i) yellows.push_back(&b.Place(CellColor::Yellow, {-1.0f + float(i), -3.0f}));
        for (int i = 0; i < 2; ++i) hearts.push_back(&b.Place(CellColor::Heart, {-4.0f + float(i), 0.0f}));
        if (withBomb) bomb = &b.PlaceBomb(CellColor::Purple, {2.0f, 2.0f}, 1.5f);
    }
    bool In(const std::vector<Cell*>& cells, const Cell* c) const {
        return std::find(cells.begin(), cells.end(), c) != cells.end();
    }
};

TEST(AutoplaySkill, TheCarelessPlayerPressesAnyNormalCellNeverABombAndKnowsItsChain) {
    SkillBoard s;
    SkillDice dice = SkillDice::ForRun(1);
    // The same object goes into all 300 calls, so what one plan leaves in it must not show in the
    // next.
    game::TouchOptions work;
    std::set<const Cell*> pressed;
    // With ten normal cells an even draw presses each about 30 times, so a cell missing from the
    // set at the end means it cannot be drawn, not bad luck.
    for (int i = 0; i < 300; ++i) {
        const TouchPlan p = game::PlanCarelessTouch(Cell::CellContainer, kSkillLink, dice, work);
        ASSERT_NE(p.root, nullptr);
        ASSERT_NE(p.root, s.bomb);
        pressed.insert(p.root);
        if (s.In(s.greens, p.root)) {
            EXPECT_EQ(p.size, 3);
            // The middle green reaches both ends in one layer, an end needs two.
            EXPECT_EQ(p.depth, p.root == s.greens[1] ? 1 : 2);
        } else if (s.In(s.yellows, p.root)) {
            // Depth is left out because it depends on the cell pressed: 3 layers from an end of
            // the four, 2 from an inner cell.
            EXPECT_EQ(p.size, 4);
        } else if (s.In(s.hearts, p.root)) {
            EXPECT_EQ(p.size, 2);
        } else {
            EXPECT_EQ(p.root, s.blue);
            // Size counts the pressed cell itself, depth only the layers reached from it, so a
            // lone cell is 1 and 0.
            EXPECT_EQ(p.size, 1);
            EXPECT_EQ(p.depth, 0);
        }
    }
    // Every one of the ten normal cells, not only the first of each chain.
    EXPECT_EQ(pressed.size(), 10u);
}

TEST(AutoplaySkill, TheCarelessPlayerPressesABombOnlyWhenNothingElseIsLeft) {
    Board b;
    // The bomb has the same colour as the normal cell, so it must be passed over for being a bomb
    // and not for its colour.
    Cell& bomb = b.PlaceBomb(CellColor::Blue, {0.0f, 0.0f}, 1.5f);
    Cell& blue = b.Place(CellColor::Blue, {3.0f, 3.0f});
    SkillDice dice = SkillDice::ForRun(3);
    game::TouchOptions work;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(game::PlanCarelessTouch(Cell::CellContainer, kSkillLink, dice, work).root, &blue);
    b.e.Destroy(&blue.GetObject());
    // The container is read only after a frame has run; the assert then confirms that the
    // destroyed cell has left it and the bomb is alone.
    b.Run(1);
    ASSERT_EQ(Cell::CellContainer.size(), 1u);
    const TouchPlan p = game::PlanCarelessTouch(Cell::CellContainer, kSkillLink, dice, work);
    EXPECT_EQ(p.root, &bomb);
    // The size of a blast includes the bomb, so with nothing around it the plan still counts 1.
    EXPECT_EQ(p.size, 1);
}

TEST(AutoplaySkill, TheCasualPlayerTakesChainsOfFourOrMoreAndABombNowAndThen) {
    game::AutoplaySkillPolicy policy = game::PolicyOf(AutoplaySkill::Casual);
    // The test leans on these policy values: at 4 only the yellow row qualifies, and a chance
    // strictly between 0 and 1 lets both outcomes occur.
    ASSERT_EQ(policy.preferredChain, 4);
    ASSERT_GT(policy.bombChance, 0.0f);
    ASSERT_LT(policy.bombChance, 1.0f);
    SkillBoard s;
    SkillDice dice = SkillDice::ForRun(5);
    game::TouchOptions work;
    int bombs = 0, chains = 0;
    const int tries = 1000;
    for (int i = 0; i < tries; ++i) {
        const TouchPlan p = game::PlanCasualTouch(Cell::CellContainer, kSkillLink, policy, dice, work);
        if (p.root == s.bomb) {
            ++bombs;
            continue;
        }
        // The only chain of four or more, at its first cell.
        ASSERT_EQ(p.root, s.yellows[0]);
        EXPECT_EQ(p.size, 4);
        EXPECT_EQ(p.depth, 3);
        ++chains;
    }
    // Over 1000 tries the share of bombs has a standard deviation of at most about 0.016, so 0.05
    // is more than three of them.
    EXPECT_NEAR(double(bombs) / tries, policy.bombChance, 0.05);
    EXPECT_EQ(bombs + chains, tries);
}

TEST(AutoplaySkill, TheCasualPlayerWithoutALongChainTakesTheLargestAndDrawsAmongLongOnes) {
    game::AutoplaySkillPolicy policy = game::PolicyOf(AutoplaySkill::Casual);
    // Without a bomb on the board, the bomb chance cannot take any of the touches counted here.
    SkillBoard s(false);
    SkillDice dice = SkillDice::ForRun(9);
    game::TouchOptions work;
    policy.preferredChain = 5;  // none that long: the largest, the yellow row
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(game::PlanCasualTouch(Cell::CellContainer, kSkillLink, policy, dice, work).root, s.yellows[0]);
    policy.preferredChain = 2;  // greens, yellows and hearts all qualify, the lone blue does not
    std::set<const Cell*> roots;
    for (int i = 0; i < 200; ++i) {
        const TouchPlan p = game::PlanCasualTouch(Cell::CellContainer, kSkillLink, policy, dice, work);
        EXPECT_NE(p.root, s.blue);
        roots.insert(p.root);
    }
    // Nine cells belong to qualifying chains, yet only three roots come back: the casual player
    // presses a chain at its first cell, where the careless one presses any cell of it.
    EXPECT_EQ(roots, (std::set<const Cell*>{s.greens[0], s.yellows[0], s.hearts[0]}));
}

TEST(AutoplaySkill, TheSkillsDiceLeaveTheGamesRandomStreamAsItWas) {
    SkillBoard s;
    engine::random::InitState(77);
    // Draws the first value of seed 77 as the expected one, then seeds again so that the stream is
    // back at its start.
    const uint32_t expected = [] {
        const uint32_t first = engine::random::NextU32();
        engine::random::InitState(77);
        return first;
    }();
    SkillDice dice = SkillDice::ForRun(engine::random::Seed());
    game::TouchOptions work;
    const game::AutoplaySkillPolicy casual = game::PolicyOf(AutoplaySkill::Casual);
    for (int i = 0; i < 50; ++i) {
        game::PlanCarelessTouch(Cell::CellContainer, kSkillLink, dice, work);
        game::PlanCasualTouch(Cell::CellContainer, kSkillLink, casual, dice, work);
        dice.Between(0.3f, 1.0f);
    }
    // A single draw from the game's stream in the loop above would have moved it on, and a later
    // value would come out here.
    EXPECT_EQ(engine::random::NextU32(), expected);
}

TEST(AutoplaySkill, OnlyTheCasualPlayerTakesAPersonsTimeAndDrawsItAnewForEachTouch) {
    EXPECT_EQ(game::PolicyOf(AutoplaySkill::Strong).thinkMaxSeconds, 0.0f);
    EXPECT_EQ(game::PolicyOf(AutoplaySkill::Careless).thinkMaxSeconds, 0.0f);
    const game::AutoplaySkillPolicy casual = game::PolicyOf(AutoplaySkill::Casual);
    EXPECT_GE(casual.thinkMinSeconds, 0.2f);
    EXPECT_LE(casual.thinkMaxSeconds, 1.2f);

    // On the board: each press comes at least its drawn pause after the board was ready for it.
    Board b;
    b.ToPlayerPhase();
    // Twelve cells in a row, no two neighbours alike: every chain is one cell.
    for (int i = 0; i < 12; ++i) b.Place(CellColor(i % 3), {-3.9f + float(i) * 0.7f, -6.0f});
    engine::Weak<game::Autoplay> bot = game::StartAutoplay(b.e, 0, AutoplaySkill::Casual);
    // Kept in whole milliseconds, so pauses count as different only when they differ by more than
    // float noise.
    std::set<int> pauses;
    for (int touch = 0; touch < 3; ++touch) {
        // Read before the press it belongs to, because the next touch gets a newly drawn pause.
        const float think = bot->NextThinkSeconds();
        EXPECT_GE(think, casual.thinkMinSeconds);
        EXPECT_LT(think, casual.thinkMaxSeconds);
        pauses.insert(int(think * 1000.0f));
        // Waiting for an idle board and a released pointer first makes the next count start when
        // the board is ready. Zero frames is fine here, as it may be ready at once.
        ASSERT_GT(b.RunUntil([&] { return b.State() == game::CellManager::State::Idle && !bot->Pressing(); }), -1);
        // Counts frames at 60 a second: a pause of 0.5 s is 30 frames, so at least 28 must pass.
        // The limit of 600 frames is 10 s, far beyond the longest pause of 1.2 s.
        const int ready = b.RunUntil([&] { return bot->Touches() > touch; }, 600);
        ASSERT_GT(ready, 0) << "touch " << touch;
        // The frame that found the board ready may already have counted toward the pause.
        EXPECT_GE(ready, int(think * 60.0f) - 2) << "touch " << touch;
    }
    EXPECT_EQ(pauses.size(), 3u);
    b.e.Destroy(&bot->GetObject());
}

}  // namespace
