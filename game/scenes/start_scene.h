// The start scene, "Start": the first scene of a plain start of the game. Its only component,
// LoadGameScene, moves on to the lobby.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Engine;
}

namespace game {

struct GameData;

inline constexpr const char* kStartSceneName = "Start";
// The title the start scene draws on its one frame, while the lobby is being built.
inline constexpr const char* kStartTitleName = "StartTitle";

class LoadGameScene : public engine::Component {
  public:
    // The stage table the first battle is chosen from; must outlive the scene.
    const GameData* Data = nullptr;

  protected:
    void Start() override;
};

// Starts stage idx of the table (0-based; -1 is the test stage) as the lobby's play button does: the
// stage becomes the current selection and its start is reported (never the test stage's). The caller
// loads the battle scene. Returns an error message, or an empty string.
std::string StartStage(int idx, const GameData& data);

// data must outlive the engine's use of the scene.
void RegisterStartScene(engine::Engine& engine, const GameData& data);

}  // namespace game
