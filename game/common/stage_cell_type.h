// The flag set of the colours a stage uses. The flag of a colour from Heart to Green is 1 shifted
// left by the colour's value.
#pragma once

#include <optional>
#include <string_view>

#include "game/common/cell_color.h"
#include "game/common/name_table.h"

namespace game {

enum class stageCellType : int { none = 0, heart = 1, blue = 2, purple = 4, yellow = 8, green = 16 };

constexpr stageCellType operator|(stageCellType a, stageCellType b) {
    return stageCellType(int(a) | int(b));
}
constexpr stageCellType& operator|=(stageCellType& a, stageCellType b) {
    return a = a | b;
}

// The flag of a colour; Normal has none.
constexpr stageCellType FlagOf(CellColor c) {
    return c == CellColor::Normal ? stageCellType::none : stageCellType(1 << int(c));
}
constexpr bool HasColor(stageCellType flags, CellColor c) {
    return c != CellColor::Normal && (int(flags) & int(FlagOf(c))) != 0;
}

// The lower-case flag names used in the data files ("heart", "blue", ...).
const data::NameTable<stageCellType>& StageCellFlagNames();

}  // namespace game
