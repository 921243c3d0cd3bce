// Registers every scene and template of the game with an engine.
#pragma once

#include <map>
#include <string>

namespace engine {
class Engine;
}

namespace game {

struct BattleSceneData;

// data must outlive the engine; so must projectiles, when given: it counts every projectile made
// (battle_scene.h).
void RegisterScenes(engine::Engine& engine, const BattleSceneData& data,
                    std::map<std::string, int>* projectiles = nullptr);

}  // namespace game
