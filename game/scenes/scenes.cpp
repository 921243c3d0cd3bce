#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "game/board/board_scene.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/start_scene.h"
#include "game/settings/game_settings.h"

namespace game {

void RegisterScenes(engine::Engine& engine, const BattleSceneData& data, ProjectileCounts* projectiles) {
    // The player's volumes and vibration hold from the first frame of whichever scene comes first.
    GameSettings::Of(engine);
    RegisterStartScene(engine, data.Game);
    RegisterBattleScene(engine, data, projectiles);
    RegisterBoardScene(engine, data.Game, data.Board);
    RegisterDemoScene(engine);
}

}  // namespace game
