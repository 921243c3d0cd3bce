// Buttons click on the shipped lobby and its settings panel, through the scene's sound effects.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/storage/kv_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_model.h"
#include "game/board/board_scene.h"
#include "game/lobby/ui_outgame_stage_item.h"
#include "game/lobby/ui_outgame_stage_list.h"
#include "game/sound/sound_effects.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/scenes.h"
#include "game/settings/settings_panel.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"
#include "sound_battle_run.h"

namespace {

using game::Sfx;

// Taps real buttons of the loaded lobby scene and reads back how many button clicks its sound
// effects have counted. SetUp adds the audio module before the engine is set up and stores a stage
// result before the lobby loads, then runs two frames before a test looks anything up. The tests
// share one running count, so each expected number includes the taps before it.
class LobbyClicks : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        e.AddModule<engine::Audio>(sound_test::ShippedSounds());
        SetUpEngine(3);
        input->SetScreenSize(1080, 1920);
        game::Storage::StageClear(0, {80, 1, 0, 2, 0});
        game::RegisterScenes(e, *data, nullptr);
        e.LoadScene(game::BattleModel::kLobbyScene);
        testing_support::RunFrames(e, 2);
    }
    // Press and release go to the middle of the button's screen rectangle, one frame apart: x 100
    // and width 200 press at 200. Both frames have run on return, so a caller can read the count
    // at once.
    void Tap(const engine::Object& o) {
        const engine::Rect r = o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const engine::Vec2 p{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        input->QueuePress(p);
        testing_support::RunFrames(e, 1);
        input->QueueRelease(p);
        testing_support::RunFrames(e, 1);
    }
    // Gives -1 when the scene has no sound effects object, so a missing object fails the
    // comparison with 0 instead of passing for silence.
    static int64_t Clicks() {
        const game::SoundEffects* fx = game::SoundEffects::Instance();
        return fx ? fx->PlayCount(Sfx::ButtonClick) : -1;
    }
};

TEST_F(LobbyClicks, TheSettingsButtonItsSwitchesAndItsCloseButtonEachClick) {
    ASSERT_EQ(Clicks(), 0);
    game::LobbySceneRefs* refs = game::LobbySceneRefs::Find(e);
    ASSERT_NE(refs, nullptr);
    Tap(refs->SettingsButton->GetObject());
    EXPECT_EQ(Clicks(), 1);
    testing_support::RunFrames(e, 2);
    engine::Object* layer = e.FindObject("SettingsCanvas");
    ASSERT_NE(layer, nullptr);
    game::UISettingsPanel* panel = layer->GetComponentInChildren<game::UISettingsPanel>(true);
    ASSERT_NE(panel, nullptr);
    Tap(panel->vibrationSwitch->GetObject());
    testing_support::RunFrames(e, 1);
    EXPECT_EQ(Clicks(), 2);
    Tap(panel->closeButton->GetObject());
    EXPECT_EQ(Clicks(), 3);
}

// The stage's play button keeps the click of its own sound template, and does not click twice.
TEST_F(LobbyClicks, ThePlayButtonClicksOnlyThroughItsOwnSound) {
    game::LobbySceneRefs* refs = game::LobbySceneRefs::Find(e);
    ASSERT_NE(refs, nullptr);
    game::UIOutgameStageItem* item = refs->StageList->ShowingItem(1);
    ASSERT_NE(item, nullptr);
    Tap(*item->PlayButtonObject());
    // The shared count stays at 0 while the cloned sound object exists. Together the two checks
    // show one click, from the template alone.
    EXPECT_EQ(Clicks(), 0);
    EXPECT_NE(e.FindObject("ButtonClickSfx(Clone)"), nullptr);
}

}  // namespace
