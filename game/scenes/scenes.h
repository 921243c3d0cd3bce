// Registers every scene and template of the game with an engine.
#pragma once

#include <map>
#include <string>

#include "game/scenes/lobby_scene.h"

namespace engine {
class Engine;
}

namespace game {

struct BattleSceneData;

// data must outlive the engine; so must projectiles, when given: it counts every projectile made
// (battle_scene.h). lobby: what the lobby calls out of itself (lobby_scene.h).
void RegisterScenes(engine::Engine& engine, const BattleSceneData& data,
                    std::map<std::string, int>* projectiles = nullptr, LobbyLinks lobby = {});

}  // namespace game
