// Registers every scene and template of the game with an engine.
#pragma once

namespace engine {
class Engine;
}

namespace game {

struct BattleSceneData;

// data must outlive the engine.
void RegisterScenes(engine::Engine& engine, const BattleSceneData& data);

}  // namespace game
