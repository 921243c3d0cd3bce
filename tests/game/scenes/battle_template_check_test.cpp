// Every template the battle scene makes copies of must be registered by the time it is built.
#include "game/scenes/battle_template_check.h"

#include <gtest/gtest.h>

#include "support/frame_steps.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "game/board/board_scene.h"
#include "game/presentation/hero_effects.h"
#include "game/scenes/scenes.h"
#include "game/scenes/start_scene.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"

namespace {

using test_support::ErrorLog;

class BattleTemplateCheck : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(7);
        ASSERT_EQ(game::StartStage(0, Data().Game), "");
    }
};

TEST_F(BattleTemplateCheck, TheShippedSceneRegistersEveryNameItAndItsDataUse) {
    ErrorLog errors;
    game::RegisterBattleScene(e, Data());
    e.LoadScene(game::BattleModel::kBattleScene);
    EXPECT_TRUE(errors.Lines.empty()) << errors.Lines.front();
    const std::vector<std::string> names = game::BattleTemplateNames(Data());
    // The names come from every source: the core's notices, the hero's effects, the board, the
    // monsters and their waves, and the attacks' projectiles.
    for (const std::string& n : {std::string("FeverReadyVfx"), std::string(game::kAttackEndVfxTemplate),
                                 Data().Monsters.Templates.front().Id, Data().Bullets.ProjectileFor(game::CellColor::Normal),
                                 game::CellPrefabsOf(Data().Game).front().Name})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    for (const std::string& n : names) EXPECT_TRUE(e.HasTemplate(n)) << n;
}

TEST_F(BattleTemplateCheck, ASceneBuiltWithoutItsTemplatesFailsNamingThemAndTheScene) {
    ErrorLog errors;
    // The battle scene alone, without the monster, projectile and effect templates it copies.
    e.RegisterScene(game::BattleModel::kBattleScene,
                    [](engine::Engine& en) { game::BuildBattleScene(en, Data()); });
    e.LoadScene(game::BattleModel::kBattleScene);
    ASSERT_FALSE(errors.Lines.empty());
    const std::string& line = errors.Lines.front();
    EXPECT_NE(line.find("\"MainGameScene\""), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("\"") + game::kAttackEndVfxTemplate + "\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"" + Data().Monsters.Templates.front().Id + "\""), std::string::npos) << line;
    // What the scene registers by itself is not reported.
    EXPECT_EQ(line.find("\"FeverReadyVfx\""), std::string::npos) << line;
}

TEST(RequireTemplates, NamesEveryMissingTemplateOnceInOrder) {
    engine::Engine e;
    e.RegisterTemplate("Known", [](engine::Object&) {});
    EXPECT_NO_THROW(game::RequireTemplates(e, "S", {"Known"}));
    try {
        game::RequireTemplates(e, "S", {"A", "Known", "B"});
        FAIL() << "no error";
    } catch (const std::runtime_error& err) {
        EXPECT_STREQ(err.what(), "scene \"S\" makes copies of templates no one registered: \"A\", \"B\"");
    }
}

}  // namespace

namespace {

// The board's own scene plays the battle core's turn cycle too, with the notices it shows.
TEST_F(BattleTemplateCheck, TheBoardSceneReachesItsPlayerPhaseWithoutAnError) {
    ErrorLog errors;
    game::RegisterScenes(e, Data());
    e.LoadScene(game::kBoardSceneName);
    ASSERT_NE(game::TurnManager::Instance(), nullptr);
    const int frames = testing_support::RunFramesUntil(
        e, [] { return game::TurnManager::Instance()->CurrentTurn() == game::Turn::Player; }, 600);
    EXPECT_GE(frames, 0);
    EXPECT_TRUE(errors.Lines.empty()) << errors.Lines.front();
}

}  // namespace
