#include "game/scenes/scenes.h"

#include "engine/core/engine.h"

namespace game {

void RegisterScenes(engine::Engine& engine) {
    // Until the battle and lobby exist, the start scene is empty.
    engine.RegisterScene("Start", [](engine::Engine&) {});
}

}  // namespace game
