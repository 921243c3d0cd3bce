// The weighted colour draw when the engine's draw lands exactly on the top of the range: a colour
// whose weight was floored to 0 must still never come out.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "game/board/cell_spawner.h"
#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using game::CellColor;
using game::CellSpawner;
using game::stageCellType;

// A seed whose first engine unit draw is exactly 1, so a draw over [0, total] gives total.
constexpr uint64_t kSeedOfATopDraw = 24218498;

struct TopDrawCase {
    const char* name;
    stageCellType colors;
    std::vector<std::pair<CellColor, int>> bonuses;
    CellColor expected;  // the last colour that still has a weight
};

class SpawnColourTopDraw : public testing::TestWithParam<TopDrawCase> {};

TEST_P(SpawnColourTopDraw, NeverGivesAColourWithNoWeight) {
    const TopDrawCase& c = GetParam();
    Board b(c.colors, [](game::BoardData& d) { d.Layout.SpawnerCount = 1; });
    b.Run(2);
    for (auto [color, bonus] : c.bonuses) b.Model()->BuffModel().AddCellProbability(color, bonus);
    CellSpawner& spawner = *b.board.spawners.at(0)->GetComponent<CellSpawner>();

    CellColor drawn = CellColor::Normal;
    b.CallInFrame([&] {
        spawner.UpdateProbabilities();
        float total = 0.0f;
        for (CellColor k : spawner.Colors()) total += CellSpawner::probabilities.Get().at(k);
        ASSERT_EQ(CellSpawner::probabilities.Get().at(spawner.Colors().back()), 0.0f) << "the case floors the last colour";
        engine::random::InitState(kSeedOfATopDraw);
        ASSERT_EQ(engine::random::Range(0.0f, total), total) << "the seed no longer draws the top";

        engine::random::InitState(kSeedOfATopDraw);
        drawn = spawner.SelectRandomColor();
    });
    EXPECT_EQ(drawn, c.expected);
    EXPECT_GT(CellSpawner::probabilities.Get().at(drawn), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnColourTopDraw,
    testing::Values(
        TopDrawCase{"TwoColours", stageCellType::heart | stageCellType::blue, {{CellColor::Blue, -80}},
                    CellColor::Heart},
        TopDrawCase{"ThreeColoursLastFloored",
                    stageCellType::heart | stageCellType::blue | stageCellType::purple,
                    {{CellColor::Purple, -80}},
                    CellColor::Blue},
        TopDrawCase{"ThreeColoursTwoFloored",
                    stageCellType::heart | stageCellType::blue | stageCellType::purple,
                    {{CellColor::Blue, -80}, {CellColor::Purple, -80}},
                    CellColor::Heart}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
