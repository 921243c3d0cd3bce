#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "game/scenes/demo_scene.h"

namespace game {

void RegisterScenes(engine::Engine& engine) {
    // Until the battle and lobby exist, the start scene is empty.
    engine.RegisterScene("Start", [](engine::Engine&) {});
    RegisterDemoScene(engine);
}

}  // namespace game
