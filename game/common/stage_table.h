// All stages in play order; index 0 is stage 1.
#pragma once

#include <vector>

#include "game/common/stage_data.h"

namespace game {

struct StageTable {
    std::vector<StageData> Stages;
};

}  // namespace game
