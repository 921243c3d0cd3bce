// How the perk screens name and colour a perk's colour line.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/common/cell_color.h"

namespace game {

// "BLUE", "PURPLE", ..., "BASIC" for Normal.
std::string PerkLineName(CellColor color);
engine::Color PerkLineColor(CellColor color);

}  // namespace game
