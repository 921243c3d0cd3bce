// One authored stage: its colours, fever rule, tints, lobby pictures and waves.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/common/stage_cell_type.h"
#include "game/common/wave_data.h"

namespace game {

struct StageData {
    stageCellType StageCellType = stageCellType::none;
    bool NoFeverGauge = false;
    engine::Color LightColor = engine::Color::White();
    engine::Color DarkColor = engine::Color::White();
    std::string ContentSprite;  // lobby picture
    std::string ClearSprite;    // lobby picture once cleared
    std::vector<WaveData> Waves;

    int TotalMonsterCount() const;
    int TotalExp() const;

    // Balancing aid: the total monster hit points to destroy for each of 15 levels costing 100 x k,
    // assuming a wave's experience is earned in proportion to the hit points destroyed in it.
    // Stops early when the stage's experience runs out or the 15 costs are used up.
    std::vector<int> LevelHpTotals() const;
    // Writes LevelHpTotals to the log, one number per line.
    void Calculate() const;
};

}  // namespace game
