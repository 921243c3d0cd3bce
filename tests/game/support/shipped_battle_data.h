// The shipped data folder as the battle scene reads it, loaded once for the whole test program:
// every suite that plays the real scene on the real data shares one copy instead of parsing it again.
#pragma once

#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"

namespace test_support {

inline const game::BattleSceneData& ShippedBattleSceneData() {
    static const game::BattleSceneData data = game::LoadBattleSceneData(game::DefaultDataDirectory());
    return data;
}

}  // namespace test_support
