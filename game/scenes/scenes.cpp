#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "game/board/board_scene.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/start_scene.h"

namespace game {

void RegisterScenes(engine::Engine& engine, const BattleSceneData& data, ProjectileCounts* projectiles, LobbyLinks lobby) {
    RegisterStartScene(engine, data.Game);
    RegisterLobbyScene(engine, data.Game, std::move(lobby));
    RegisterBattleScene(engine, data, projectiles);
    RegisterBoardScene(engine, data.Game, data.Board);
    RegisterDemoScene(engine);
}

}  // namespace game
