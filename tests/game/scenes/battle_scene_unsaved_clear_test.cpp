// The battle scene as the game registers it, on the authored data, won by the built-in player
// while another program holds the progress file: the win stands, the panel says the progress was
// not saved, and the run goes on with what the file holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/battle_autoplay.h"
#include "game/battle/battle_model.h"
#include "game/board/board_scene.h"
#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/support/battle_test_support.h"
#include "game/support/unwritable_store.h"
#include "game/ui/ui_result_win.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"

namespace {

using game::BattleModel;
using test_support::kDt;

const game::BattleSceneData& AuthoredBattleData() {
    return test_support::ShippedBattleSceneData();
}

game::UIResultWin* FindWinPanel(engine::Engine& e) {
    std::function<game::UIResultWin*(engine::Object*)> walk = [&](engine::Object* o) -> game::UIResultWin* {
        if (auto* w = o->GetComponent<game::UIResultWin>()) return w;
        for (engine::Object* c : o->Children())
            if (auto* w = walk(c)) return w;
        return nullptr;
    };
    for (engine::Object* r : e.RootObjects())
        if (auto* w = walk(r)) return w;
    return nullptr;
}

// The game's battle scene with the built-in player, on the given store.
class AutoplayRun : public test_support::ShippedBattleEngine {
  public:
    explicit AutoplayRun(engine::KvStore* useStore) {
        Prepare(1, useStore);
        game::RegisterBattleScene(e, AuthoredBattleData(), &projectiles);
        game::StartBattleAutoplay(e, 0, &projectiles);
    }
    ~AutoplayRun() {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
};

TEST(BattleSceneUnsavedClear, AWonStageWhoseClearCannotBeStoredSaysSoAndStaysUncleared) {
    constexpr const char* kKey = "stage_progression_v1";
    test_support::UnwritableStore store;
    // The onboarding flag is stored already, so the clear is the battle's only write.
    store.Get()->SetString(BattleModel::kFeverOnboardKey, "true");
    {
        AutoplayRun run(store.Get());
        engine::Engine& e = run.e;
        ASSERT_EQ(game::StartStage(0, AuthoredBattleData().Game), "");
        e.LoadScene(BattleModel::kBattleScene);
        store.HoldWriteLock();

        test_support::ErrorLog errors;
        int frames = 0;
        while (frames < 60 * 150 && BattleModel::Instance()->Result() == BattleModel::ResultState::Playing) {
            e.Frame(kDt);
            ++frames;
        }
        BattleModel& model = *BattleModel::Instance();
        ASSERT_EQ(model.Result(), BattleModel::ResultState::Win) << "no win after 150 s";
        EXPECT_TRUE(errors.Contains("the clear of stage 1 was not stored")) << testing::PrintToString(errors.Lines);
        EXPECT_TRUE(game::Storage::GetStageProgression().Stages.empty());
        EXPECT_EQ(run.analytics->Count("STAGE_CLEAR"), 1);

        game::UIResultWin* panel = FindWinPanel(e);
        ASSERT_NE(panel, nullptr);
        for (int i = 0; i < 60 * 3 && !panel->GetObject().ActiveInHierarchy(); ++i) e.Frame(kDt);
        ASSERT_TRUE(panel->GetObject().ActiveInHierarchy());
        const engine::ui::Label* notice = panel->progressNotSavedText.Get();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->GetObject().ActiveInHierarchy());
        EXPECT_EQ(notice->text, "Progress could not be saved");
        // Still a win: the stars go by this battle's hit points.
        EXPECT_GT(model.playerCurHp(), 0);
        EXPECT_EQ(panel->HpPercent(), model.playerCurHp() * 100 / model.playerMaxHp);

        // A replay plays the stage as the file has it: not cleared.
        model.Replay();
        e.Frame(kDt);
        ASSERT_EQ(run.analytics->Count("STAGE_REPLAY"), 1);
        EXPECT_EQ(run.analytics->Events.back().Parameters,
                  (std::vector<game::AnalyticsParameter>{{"stageIdx", 0}, {"isCleared", false}}));
    }
    store.ReleaseWriteLock();
    EXPECT_EQ(store.StoredText(kKey), "(absent)");
}

}  // namespace
