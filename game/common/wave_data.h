// One wave of a stage.
#pragma once

#include <vector>

#include "game/common/wave_monster_data.h"

namespace game {

struct WaveData {
    float Delay = 0.0f;     // enemy-phase seconds from the start of the wave to its first monster
    float Duration = 0.0f;  // enemy-phase seconds over which its monsters appear, evenly
    int TotalExp = 0;       // shared out among the wave's monsters
    float HpMultiplier = 1.0f;
    std::vector<WaveMonsterData> Monsters;

    // HpMultiplier x (sum of Count x MaxHpBasic), in single precision, truncated toward zero.
    int TotalHp() const;
    int MonsterCount() const;
};

}  // namespace game
