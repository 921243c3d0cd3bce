/*
 * Checks the sums a stage derives from its waves: hit points, monster count, experience and the
 * hit points fought through per level. StageWave builds the waves, giving monsters as id, count
 * and basic hit points, and the tests compare the totals with numbers worked out by hand. The last
 * test covers the bit flags for cell colours.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/common/stage_data.h"

namespace {

game::WaveData StageWave(float multiplier, std::vector<game::WaveMonsterData> monsters, int exp = 0) {
    game::WaveData w;
    w.HpMultiplier = multiplier;
    w.Monsters = std::move(monsters);
    w.TotalExp = exp;
    return w;
}

TEST(StageData, WaveHitPointsAreWeightedByTheMultiplierAndTruncated) {
    struct Case {
        float multiplier;
        std::vector<game::WaveMonsterData> monsters;
        int hp;
    };
    const Case cases[] = {
        {1.5f, {{"slime", 3, 10}}, 45},
        {0.33f, {{"slime", 3, 10}}, 9},  // 9.9
        {1.0f, {{"slime", 2, 10}, {"golem", 1, 45}}, 65},
        {2.5f, {}, 0},
        {1.1f, {{"bat", 1, 9}}, 9},  // 9.9 in single precision
    };
    for (const Case& c : cases) EXPECT_EQ(StageWave(c.multiplier, c.monsters).TotalHp(), c.hp) << c.multiplier;
}

TEST(StageData, TotalsOverAllWaves) {
    game::StageData empty;
    EXPECT_EQ(empty.TotalMonsterCount(), 0);
    EXPECT_EQ(empty.TotalExp(), 0);
    game::StageData s;
    s.Waves = {StageWave(1, {{"slime", 3, 10}, {"bat", 2, 8}}, 40), StageWave(1, {{"golem", 1, 45}}, 25),
               StageWave(1, {}, 5)};
    EXPECT_EQ(s.TotalMonsterCount(), 6);
    EXPECT_EQ(s.TotalExp(), 70);
}

TEST(StageData, LevelHitPointsForTheBalancingLog) {
    // Levels cost 100, 200, 300, ...
    struct Case {
        std::vector<game::WaveData> waves;
        std::vector<int> totals;
    };
    // In the second case 80 experience remain after the first level, short of the 200 the next one
    // costs, so one total is listed. In the last case a hit point brings one experience, so the
    // totals equal the level costs, and 100 to 1500 add up to exactly 12000.
    const Case cases[] = {
        // 1000 hp for 300 exp: level 1 after 333 hp, level 2 after the remaining 667.
        {{StageWave(1, {{"m", 10, 100}}, 300)}, {333, 667}},
        // Waves that pay for no level carry all their hit points and experience into the next:
        // 200 + 60 hp bring 80 exp, and 20 more hp of the third wave complete the first level.
        {{StageWave(1, {{"m", 1, 200}}, 50), StageWave(1, {{"m", 1, 60}}, 30), StageWave(1, {{"m", 1, 100}}, 100)}, {280}},
        {{StageWave(1, {{"m", 1, 50}}, 0)}, {}},
        // The fifteen costs are used up: nothing is listed past the 15th level.
        {{StageWave(1, {{"m", 1, 12000}}, 12000)},
         {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500}},
    };
    for (const Case& c : cases) {
        game::StageData s;
        s.Waves = c.waves;
        EXPECT_EQ(s.LevelHpTotals(), c.totals);
    }
}

TEST(StageData, CalculateWritesOneNumberPerLine) {
    game::StageData s;
    s.Waves = {StageWave(1, {{"m", 10, 100}}, 300)};
    std::vector<std::string> lines;
    // The listener holds a reference to lines, so it has to be removed before lines goes out of
    // scope.
    int id = engine::log::AddListener(
        [&](engine::log::Level, std::string_view, std::string_view message) { lines.emplace_back(message); });
    s.Calculate();
    engine::log::RemoveListener(id);
    // The same wave as the first case of the level test, logged as bare numbers in level order.
    EXPECT_EQ(lines, (std::vector<std::string>{"333", "667"}));
}

TEST(StageCellType, EachColourIsItsOwnBit) {
    using game::CellColor;
    using game::stageCellType;
    const auto flags = stageCellType::heart | stageCellType::green;
    // Two different bits, 1 and 16, add up to 17.
    EXPECT_EQ(int(flags), 17);
    EXPECT_EQ(game::FlagOf(CellColor::Yellow), stageCellType::yellow);
    EXPECT_TRUE(game::HasColor(flags, CellColor::Heart));
    EXPECT_TRUE(game::HasColor(flags, CellColor::Green));
    EXPECT_FALSE(game::HasColor(flags, CellColor::Blue));
    // 31 sets all five low bits, and Normal is still not found among them.
    EXPECT_FALSE(game::HasColor(stageCellType(31), CellColor::Normal));
}

}  // namespace
