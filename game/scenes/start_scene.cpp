/*
 * Registers the scene a plain start opens with and decides where the game goes from there. The
 * scene's builder draws the title and, if Storage has a notice, a hidden panel on a canvas of its
 * own. LoadGameScene then either shows that panel and waits for its button, or moves on at once.
 * Moving on loads the lobby when that scene is registered; otherwise it selects the first stage
 * and loads the battle, in that order.
 */
#include "game/scenes/start_scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "lib/engine/orthographic_camera_scaler.h"
#include "lib/ui/ui_kit.h"
#include "game/analytics/analytics_manager.h"
#include "game/battle/battle_model.h"
#include "game/battle/battle_scene_core.h"
#include "game/battle/stage_info.h"
#include "game/common/game_data.h"
#include "game/stages/storage.h"
#include "game/widgets/button_scale.h"
#include "game/widgets/hud_art.h"

namespace game {

namespace kit = Nadir::Lib::UI::Common::Kit;

void LoadGameScene::Start() {
    // The panel exists only if there was a notice when the scene was built, and the notice must
    // still be pending now. Returning here leaves the OK button, through DismissNotice, to call
    // MoveOn.
    if (engine::Object* panel = NoticePanel.Get(); panel && !Storage::Notice().empty()) {
        panel->SetActive(true);
        return;
    }
    MoveOn();
}

void LoadGameScene::DismissNotice() {
    Storage::DismissNotice();
    if (engine::Object* panel = NoticePanel.Get()) panel->SetActive(false);
    MoveOn();
}

void LoadGameScene::MoveOn() {
    engine::Engine& e = GetEngine();
    if (e.HasScene(BattleModel::kLobbyScene)) {
        e.LoadScene(BattleModel::kLobbyScene);
        return;
    }
    // There is no lobby to choose from yet: a plain start plays the first stage, as the lobby does on
    // a first run.
    if (!Data) {
        engine::log::Error("start", "no game data to choose the first stage from");
        return;
    }
    // An empty string means success. On an error the battle is not loaded and the game stays on
    // this scene.
    if (std::string error = StartStage(0, *Data); !error.empty()) {
        engine::log::ErrorF("start", "cannot start the first stage: {}", error);
        return;
    }
    e.LoadScene(BattleModel::kBattleScene);
}

std::string StartStage(int idx, const GameData& data) {
    if (std::string error = SelectStage(idx, data); !error.empty()) return error;
    // The test stage has no row in the list, so it must leave before the index below is used; this
    // also keeps it out of the analytics.
    if (idx < 0) return {};
    const std::vector<StageInfo> list = CreateStageInfoList(data.StageTable, Storage::GetStageProgression());
    // The index is not checked here: an idx past the end of the table has to be refused by
    // SelectStage above.
    const StageInfo& info = list[size_t(idx)];
    AnalyticsManager::StageStart(idx, info.isCleared, info.ClearInfo.HpPercent);
    return {};
}

void RegisterStartScene(engine::Engine& engine, const GameData& data) {
    engine.RegisterScene(kStartSceneName, [&data](engine::Engine& e) {
        // The lobby takes a moment to build; the frame drawn before it shows the title on the
        // lobby's background instead of a black window.
        engine::Object& camera = e.CreateObject("Main Camera");
        camera.AddComponentWith<engine::Camera>(
            [](engine::Camera& c) { c.BackgroundColor = engine::Color::Hex(0x121126); });
        camera.AddComponent<TesselLib::Engine::OrthographicCameraScaler>().Reset();
        engine::Object& canvas = engine::ui::CreateCanvas(e, "StartCanvas").GetObject();
        kit::AddLabel(canvas, kStartTitleName, kit::Anchor::Middle, {90, 820, 900, 200}, "CHAINPAW", 140,
                      engine::Color::Hex(0xFFD34D));
        engine::Object* panel = nullptr;
        engine::ui::Button* ok = nullptr;
        if (const std::string& notice = Storage::Notice(); !notice.empty()) {
            engine::Object& noticeCanvas = engine::ui::CreateCanvas(e, "NoticeCanvas", 20).GetObject();
            panel = &kit::AddFill(noticeCanvas, kStoreNoticePanelName).GetObject();
            kit::AddDim(*panel, "Dim", engine::Color(0.02f, 0.03f, 0.08f, 0.78f));
            engine::Object& card =
                kit::AddImage(*panel, "Card", kit::Anchor::Middle, {60, 460, 960, 1000}, hud::art::kPanelCard)
                    .GetObject();
            kit::AddLabel(card, kStoreNoticeTextName, kit::Anchor::Inside, {50, 50, 860, 700}, notice, 42,
                          engine::Color::White(), engine::ui::TextAlign::MiddleCenter, kit::TextFit::Wrap);
            ok = &AddPressScale(kit::AddButton(card, kStoreNoticeOkName, kit::Anchor::Inside, {330, 800, 300, 150},
                                               hud::art::kButtonPrimary, "OK", 56));
            // Starts hidden; LoadGameScene::Start turns it on.
            panel->SetActive(false);
        }
        auto& load = e.CreateObject("LoadGameScene").AddComponentWith<LoadGameScene>([&](LoadGameScene& l) {
            l.Data = &data;
            if (panel) l.NoticePanel = panel->Handle();
        });
        // Subscribed last because the button is built before the component it calls. Without a
        // notice there is no button, and Start moves on by itself.
        if (ok) ok->onClick.Subscribe(engine::BindWeak(&load, &LoadGameScene::DismissNotice));
    });
}

}  // namespace game
