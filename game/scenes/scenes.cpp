#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "game/board/board_scene.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/start_scene.h"
#include "game/settings/game_settings.h"
#include "game/settings/settings_panel.h"
#include "game/ui/hud_templates.h"

namespace game {

namespace {

// Above the lobby and its quit question.
constexpr int kLobbySettingsCanvasOrder = kLobbyPromptCanvasOrder + 10;

// The lobby's settings: a panel on a layer of its own, built when asked for and gone once closed,
// so the lobby pays nothing for it until the player wants it.
void OpenLobbySettings(engine::Engine& engine) {
    engine::Object& layer =
        engine::ui::CreateCanvas(engine, "SettingsCanvas", kLobbySettingsCanvasOrder).GetObject();
    UISettingsPanel& panel = BuildSettingsPanel(engine, layer);
    ShowSettingsPanel(panel, [&engine, handle = layer.Handle()] {
        if (engine::Object* l = handle.Get()) engine.Destroy(l);
    });
}

}  // namespace

void RegisterScenes(engine::Engine& engine, const BattleSceneData& data, ProjectileCounts* projectiles,
                    LobbyLinks lobby) {
    // The player's volumes and vibration hold from the first frame of whichever scene comes first.
    GameSettings::Of(engine);
    if (!lobby.OpenSettings) lobby.OpenSettings = [&engine] { OpenLobbySettings(engine); };
    RegisterStartScene(engine, data.Game);
    RegisterLobbyScene(engine, data.Game, std::move(lobby));
    RegisterBattleScene(engine, data, projectiles);
    // The board's own scene runs the battle core, whose phase notices are the HUD's.
    hud::RegisterHudTemplates(engine);
    RegisterBoardScene(engine, data.Game, data.Board);
    RegisterDemoScene(engine);
}

}  // namespace game
