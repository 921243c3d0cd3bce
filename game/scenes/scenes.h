// Registers every scene and template of the game with an engine.
#pragma once

namespace engine {
class Engine;
}

namespace game {

void RegisterScenes(engine::Engine& engine);

}  // namespace game
