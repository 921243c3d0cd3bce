// The list of enabled monsters belongs to the scene of the engine that runs it; the input-block
// depth belongs to the engine and lasts across its battles.
#include <gtest/gtest.h>

#include <memory>

#include "monster_test_scene.h"

namespace {

using combat_test::CombatScene;
using combat_test::Walker;
using game::Monster;

TEST(MonsterListOwnership, EachEngineAndEachSceneHasItsOwnList) {
    auto first = std::make_unique<CombatScene>();
    Monster* a = first->Spawn(Walker(), {0.0f, 2.0f});
    Monster* b = first->Spawn(Walker(), {1.0f, 2.0f});
    ASSERT_EQ(Monster::MonsterContainer.size(), 2u);
    {
        CombatScene second;  // the newest engine, reached from outside any call
        EXPECT_TRUE(Monster::MonsterContainer.empty());
        Monster* c = second.Spawn(Walker(), {0.0f, 2.0f});
        ASSERT_EQ(Monster::MonsterContainer.size(), 1u);
        EXPECT_EQ(Monster::MonsterContainer.front(), c);
        // The older engine's targets are its own, whatever engine is newest.
        second.Run(1);
        first->Run(1);
        EXPECT_EQ(first->E().SceneState<engine::SceneListState<Monster*>>().items,
                  (std::vector<Monster*>{a, b}));
    }
    EXPECT_EQ(Monster::GetMonsterContainer(), (std::vector<Monster*>{a, b}));
    // Reloading the battle drops the old scene's monsters with it: none is left to keep it going.
    first->E().LoadScene(game::BattleModel::kBattleScene);
    EXPECT_TRUE(Monster::MonsterContainer.empty());
    first->Spawn(Walker(), {0.0f, 2.0f});
    EXPECT_EQ(Monster::MonsterContainer.size(), 1u);
}

TEST(MonsterListOwnership, TheInputBlockDepthOutlivesABattleButNotItsEngine) {
    auto first = std::make_unique<CombatScene>();
    first->Model()->BlockInput(true);
    first->E().LoadScene(game::BattleModel::kBattleScene);
    EXPECT_EQ(game::BattleModel::BlockCounter(), 1);
    {
        CombatScene second;
        EXPECT_EQ(game::BattleModel::BlockCounter(), 0);
        second.Model()->BlockInput(true);
        second.Model()->BlockInput(true);
        EXPECT_EQ(game::BattleModel::BlockCounter(), 2);
    }
    EXPECT_EQ(game::BattleModel::BlockCounter(), 1);
    first->Model()->BlockInput(false);
    EXPECT_EQ(game::BattleModel::BlockCounter(), 0);
}

}  // namespace
