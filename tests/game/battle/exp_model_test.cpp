#include <gtest/gtest.h>

#include "game/battle/exp_model.h"

namespace {

game::GameConstants Costs(std::vector<int> costs) {
    game::GameConstants c;
    c.ExpForLevel = std::move(costs);
    return c;
}

TEST(ExpModel, LevelsRiseByTheCostTable) {
    struct Case {
        std::vector<int> costs;
        std::vector<int> gains;
        int level;
        int exp;
        int maxExp;
    };
    const Case cases[] = {
        {{10, 20}, {}, 0, 0, 10},
        {{10, 20}, {9}, 0, 9, 10},
        {{10, 20}, {10}, 1, 0, 20},          // exactly the cost: level up with nothing left
        {{10, 20}, {35}, 2, 5, 1},           // several levels in one call; past the table MaxExp is 1
        {{10, 20}, {4, 4, 4}, 1, 2, 20},     // the surplus counts toward the next level
        {{10, 20}, {35, 1000}, 2, 1005, 1},  // past the last cost experience adds up without limit
        {{}, {50}, 0, 50, 1},
        {{5, 5, 5}, {14}, 2, 4, 5},
    };
    for (const Case& c : cases) {
        game::ExpModel m(Costs(c.costs));
        for (int g : c.gains) m.GetExp(g);
        EXPECT_EQ(m.Level(), c.level);
        EXPECT_EQ(m.Exp(), c.exp);
        EXPECT_EQ(m.MaxExp(), c.maxExp);
    }
}

TEST(ExpModel, KeepsItsOwnCopyOfTheCosts) {
    auto constants = std::make_unique<game::GameConstants>(Costs({10}));
    game::ExpModel m(*constants);
    constants.reset();
    m.GetExp(12);
    EXPECT_EQ(m.Level(), 1);
    EXPECT_EQ(m.Exp(), 2);
}

TEST(ExpModel, ExperiencePastTheLastLevelStopsAtTheIntLimit) {
    const game::GameConstants costs = Costs({10, 20});
    game::ExpModel m(costs);
    m.GetExp(2147483647);
    m.GetExp(2147483647);
    EXPECT_EQ(m.Level(), 2);
    EXPECT_EQ(m.Exp(), 2147483647);
}

}  // namespace
