// One attack colour's energy store. CurValue has no cap: the colour attack compares it with the
// (buffed) MaxValue and subtracts that amount each time it fires.
#pragma once

#include "game/common/cell_color.h"

namespace game {

struct ColorEnergy {
    CellColor Color = CellColor::Blue;
    int CurValue = 0;  // energy gathered
    int MaxValue = 0;  // energy one colour attack needs before buffs
};

}  // namespace game
