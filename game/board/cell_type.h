// The kind of a cell. Stored and compared as a number, so the values are fixed.
#pragma once

namespace game {

enum class CellType { normal = 0, bomb = 1 };

}  // namespace game
