// A cell template as the board's lists name it: the engine template to copy and what its copies are.
// The board needs a template's colour and kind before any copy exists (to build the spawn colours, to
// pick a bomb), so they travel with the name.
#pragma once

#include <string>

#include "game/common/cell_color.h"
#include "game/board/cell_type.h"

namespace game {

struct CellTemplate {
    std::string Name;  // registered with the engine; contains "Cell", as do its copies
    CellColor color = CellColor::Heart;
    CellType type = CellType::normal;
};

}  // namespace game
