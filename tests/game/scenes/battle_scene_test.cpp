// The battle scene as the game registers it, on the authored data: headless, at a fixed 1/60 s a
// frame, with an in-memory store.
#include "game/scenes/battle_scene.h"

#include <gtest/gtest.h>

#include "support/frame_steps.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/board/cell.h"
#include "game/combat/monster.h"
#include "game/combat/stage_wave_generator.h"
#include "game/data/game_data_loader.h"
#include "game/perks/perk_manager.h"
#include "game/scenes/start_scene.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"
#include "game/support/shipped_data_root.h"

namespace {

using game::Turn;
using test_support::ErrorLog;
using test_support::kDt;

// Runs the registered battle scene frame by frame and checks what a player would meet: turn
// phases, framing, shots, perks, replay, the start scene and a refused data load. SetUp must
// register the scene before Play picks a stage and loads it; Run and RunUntil then advance time.
// Results are read through static singletons and containers as well as the fixture's own
// recorders, so TearDown replaces the battle with an empty scene while the engine and data still
// exist.
class BattleSceneTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(7);
        game::RegisterBattleScene(e, *data, &projectiles);
    }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }

    // The index counts from zero, so Play(2) is the third stage. StartStage answers with an empty
    // string on success, and it comes before the load because the scene is built for the stage
    // chosen by then.
    void Play(int stageIdx) {
        ASSERT_EQ(game::StartStage(stageIdx, data->Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) e.Frame(kDt);
    }
    // Valid only while a battle is loaded, since it goes straight through the current TurnManager.
    static Turn Phase() { return game::TurnManager::Instance()->CurrentTurn(); }
};

TEST_F(BattleSceneTest, StageOneRunsItsTurnCycleAndSpawnsItsMonstersWithoutAnError) {
    // Opened before Play, so errors logged while the scene is being built count too.
    ErrorLog errors;
    Play(0);
    ASSERT_NE(game::BattleModel::Instance(), nullptr);
    EXPECT_EQ(Phase(), Turn::Enemy);
    EXPECT_EQ(analytics->Count("STAGE_START"), 1);

    // The opening enemy phase spawns the first wave; the player's phase follows once the banner is
    // done.
    const int toPlayer = RunUntil([] { return Phase() == Turn::Player; }, 60 * 10);
    // The phase was Enemy just above, so reaching Player takes at least one frame. The limit is 60
    // * 10 = 600 frames, ten seconds of game time.
    ASSERT_GT(toPlayer, 0);
    EXPECT_FALSE(game::Monster::MonsterContainer.empty());
    // The board has filled meanwhile.
    EXPECT_GT(game::Cell::CellContainer.size(), 30u);

    // Touches spent: the attack phase, then the enemy phase again, where the monsters walk.
    for (int i = 0; i < 3; ++i) game::TurnManager::Instance()->PlayerTouch();
    // Waiting for PlayerAttack first proves that the attack phase happens; a wait for Enemy alone
    // would not show it.
    ASSERT_GT(RunUntil([] { return Phase() == Turn::PlayerAttack; }, 60 * 5), 0);
    ASSERT_GT(RunUntil([] { return Phase() == Turn::Enemy; }, 60 * 20), 0);
    game::Monster* walker = game::Monster::MonsterContainer.front();
    const float y = walker->GetObject().Position().y;
    Run(30);
    // World y grows upward, so a monster walking toward the board has a smaller y half a second
    // later.
    EXPECT_LT(walker->GetObject().Position().y, y);
    Run(600);
    // Comparing with an empty list makes a failure print the logged lines.
    EXPECT_EQ(errors.Lines, std::vector<std::string>{});
}

TEST_F(BattleSceneTest, TheCameraIsOrthographicAndShowsTheBattleAboveTheBoard) {
    Play(0);
    Run(1);
    engine::Camera* camera = engine::Camera::Main(e);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Orthographic);
    EXPECT_FLOAT_EQ(camera->OrthographicSize, data->Board.Layout.CameraHalfHeight);
    const game::BattleAreaData& area = data->Monsters.Area;
    // Monsters come in wholly in view, in the upper half of the screen, and walk down to its middle.
    const float w = float(camera->PixelWidth()), h = float(camera->PixelHeight());
    for (const game::SpawnBox& box : area.SpawnBoxes) {
        // Screen y grows downward while world y grows upward, so a is the box's lower-left corner
        // with the larger screen y, and b the upper-right with the smaller. On a screen 480 high,
        // b.y must be at least 0 and a.y at most 240.
        const engine::Vec2 a = camera->WorldToScreenPoint(box.Center - box.Extents);
        const engine::Vec2 b = camera->WorldToScreenPoint(box.Center + box.Extents);
        EXPECT_GE(a.x, 0.0f);
        EXPECT_LE(b.x, w);
        EXPECT_GE(b.y, 0.0f);
        EXPECT_LE(a.y, h * 0.5f);
    }
    EXPECT_GE(camera->WorldToScreenPoint({0.0f, area.yMax}).y, 0.0f);
    EXPECT_LE(camera->WorldToScreenPoint({0.0f, area.yMin}).y, h * 0.5f);
    // The player's shots start between the two halves.
    const engine::Vec2 anchor = camera->WorldToScreenPoint(area.PlayerAttackAnchor);
    // The tolerance is a twentieth of the height: on a screen 480 high, 216 to 264 passes.
    EXPECT_NEAR(anchor.y, h * 0.5f, h * 0.05f);
}

TEST_F(BattleSceneTest, TheAttackPhaseFiresTheBasicProjectileOncePerUnitOfTheStack) {
    Play(0);
    ASSERT_GT(RunUntil([] { return Phase() == Turn::Player; }, 60 * 10), 0);
    // Set before the touches that end the player's phase, so the attack starts from a known stack.
    game::BattleModel::Instance()->basicAttackStack = 4;
    for (int i = 0; i < 3; ++i) game::TurnManager::Instance()->PlayerTouch();
    ASSERT_GT(RunUntil([] { return Phase() == Turn::Enemy; }, 60 * 20), 0);
    const std::string basic = data->Bullets.ProjectileFor(game::CellColor::Normal);
    // Compares the whole tally, so a shot of any other projectile fails the test as well.
    EXPECT_EQ(projectiles, (game::ProjectileCounts{{basic, 4}}));
}

TEST_F(BattleSceneTest, ALevelStopsTheBattleForAPerkChoiceAndTheChosenPerkGoesIntoTheClearRecord) {
    Play(0);
    ASSERT_GT(RunUntil([] { return Phase() == Turn::Player; }, 60 * 10), 0);
    game::BattleModel& model = *game::BattleModel::Instance();
    model.ExpModel().GetExp(model.ExpModel().MaxExp());
    Run(2);
    game::PerkManager* perks = game::PerkManager::Instance();
    ASSERT_NE(perks, nullptr);
    game::PerkSelectListUI* list = perks->PerkSelectListUI.Get();
    ASSERT_TRUE(list && list->IsOpen());
    EXPECT_EQ(e.GetTime().timeScale, 0.0f);
    // Stage 1 offers a colour's unlock; take the first one offered.
    const game::PerkData* unlock = nullptr;
    // Keeps the first match only. Normal is skipped because it has no entry among the four levels
    // checked below.
    for (const game::PerkData* p : list->Offered())
        if (!unlock && p->Color != game::CellColor::Normal) unlock = p;
    ASSERT_NE(unlock, nullptr);
    list->OnSelect(unlock);
    Run(2);
    EXPECT_EQ(e.GetTime().timeScale, 1.0f);
    ASSERT_EQ(perks->Gained().size(), 1u);
    model.Win();
    const auto& stored = game::Storage::GetStageProgression().Stages;
    ASSERT_EQ(stored.size(), 1u);
    const int levels[] = {stored[0].BlueLevel, stored[0].PurpleLevel, stored[0].YellowLevel,
                          stored[0].GreenLevel};
    // The array follows the colour values from 1 up: a colour of value 1 reads levels[0], the blue
    // level.
    EXPECT_EQ(levels[int(unlock->Color) - 1], 1);
    // A sum of 1 shows that no other colour was raised along with the chosen one.
    EXPECT_EQ(levels[0] + levels[1] + levels[2] + levels[3], 1);
}

TEST_F(BattleSceneTest, AReplayBuildsTheSceneAgainFromTheSameData) {
    ErrorLog errors;
    Play(2);
    Run(5);
    // The id is kept instead of a pointer, because a new object could reuse the old one's address.
    const uint64_t first = game::BattleModel::Instance()->GetObject().Id();
    game::BattleModel::Instance()->Replay();
    Run(1);
    ASSERT_NE(game::BattleModel::Instance(), nullptr);
    EXPECT_NE(game::BattleModel::Instance()->GetObject().Id(), first);
    EXPECT_EQ(game::StageDataHolder::StageIdx, 2);
    // Compares addresses: the holder must point into the fixture's own stage table, not at a copy.
    EXPECT_EQ(game::StageDataHolder::StageData, &data->Game.StageTable.Stages[2]);
    ASSERT_GT(RunUntil([] { return Phase() == Turn::Player; }, 60 * 10), 0);
    EXPECT_FALSE(game::Monster::MonsterContainer.empty());
    EXPECT_EQ(errors.Lines, std::vector<std::string>{});
}

TEST_F(BattleSceneTest, ThePlainStartPlaysTheFirstStage) {
    game::RegisterStartScene(e, data->Game);
    e.LoadScene(game::kStartSceneName);
    EXPECT_EQ(game::BattleModel::Instance(), nullptr);
    Run(2);
    EXPECT_EQ(e.SceneName(), game::BattleModel::kBattleScene);
    EXPECT_EQ(game::StageDataHolder::StageIdx, 0);
    EXPECT_EQ(game::StageDataHolder::StageData, &data->Game.StageTable.Stages[0]);
    EXPECT_NE(game::BattleModel::Instance(), nullptr);
    // Fatal on failure, because back() below needs at least one event.
    ASSERT_EQ(analytics->Count("STAGE_START"), 1);
    EXPECT_EQ(
        analytics->Events.back().Parameters,
        (std::vector<game::AnalyticsParameter>{{"stageIdx", 0}, {"isCleared", false}, {"prevHpPercent", 0}}));
}

// The loader checks the monster templates against the stages that name them.
TEST(BattleSceneData, AMonsterTemplateTheStagesNameButThatIsMissingStopsTheLoad) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("battle_scene_data_" + std::to_string(::getpid()));
    const fs::path copy = test_support::CopyShippedDataRoot(root);
    const fs::path monsters = copy / "monsters" / "monsters.json";
    std::stringstream text;
    text << std::ifstream(monsters).rdbuf();
    std::string json = text.str();
    const std::string slime = "\"Id\": \"slime\"";
    const auto at = json.find(slime);
    ASSERT_NE(at, std::string::npos);
    // The length replaced is that of the old text, 13 characters, though the new text has 12.
    json.replace(at, slime.size(), "\"Id\": \"slug\"");  // the stages still name "slime"
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // loader reads it.
    std::ofstream(monsters) << json;

    try {
        game::LoadBattleSceneData(copy.string());
        // Not fatal, so the directory is still removed below.
        ADD_FAILURE() << "the load went through";
    } catch (const game::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("\"slime\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("monsters/monsters.json"), std::string::npos) << e.what();
    }
    fs::remove_all(root);
}

}  // namespace
