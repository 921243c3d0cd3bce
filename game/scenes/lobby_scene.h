// The lobby, "OutGame": a title, the stage list as pages (one per stage, opening on the next stage
// to clear), a pager's previous and next buttons, a settings button, and the question the back key
// asks before the game closes. On a first run it goes straight into the first stage.
//
//   game::RegisterLobbyScene(engine, data.Game, {.OpenSettings = [] { ... }});
//   engine.LoadScene(game::BattleModel::kLobbyScene);
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace engine {
class Engine;
}

namespace game {

struct GameData;
class UIOutgameStageList;
class LobbyQuitPrompt;

// What the lobby calls out of itself.
struct LobbyLinks {
    // Opens the settings; with none the settings button is not shown.
    std::function<void()> OpenSettings;
};

// What a player standing outside the scene (the built-in one) needs to find in it; on the root.
class LobbySceneRefs : public engine::Component {
  public:
    static constexpr const char* kRootName = "Lobby";

    engine::Weak<UIOutgameStageList> StageList;
    engine::Weak<LobbyQuitPrompt> QuitPrompt;
    engine::Weak<engine::ui::Button> SettingsButton;
    engine::Weak<engine::ui::Button> QuitYesButton;
    engine::Weak<engine::ui::Button> QuitNoButton;

    // The lobby's refs in the engine's scene, or null when the lobby is not loaded.
    static LobbySceneRefs* Find(const engine::Engine& engine);
};

inline constexpr int kLobbyCanvasOrder = 0;
inline constexpr int kLobbyPromptCanvasOrder = 20;

// Builds the lobby while a scene is being built. data (and what links captures) must outlive it.
LobbySceneRefs& BuildLobbyScene(engine::Engine& engine, const GameData& data, const LobbyLinks& links = {});

// Registers the lobby's templates and the scene "OutGame". data must outlive the engine.
void RegisterLobbyScene(engine::Engine& engine, const GameData& data, LobbyLinks links = {});

}  // namespace game
