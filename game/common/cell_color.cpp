/*
 * Turns cell colours into names and back; parsing compares against ToString's output for each
 * listed colour, so the spellings live in one switch.
 */
#include "game/common/cell_color.h"

namespace game {

std::string_view ToString(CellColor color) {
    switch (color) {
        case CellColor::Heart:
            return "Heart";
        case CellColor::Blue:
            return "Blue";
        case CellColor::Purple:
            return "Purple";
        case CellColor::Yellow:
            return "Yellow";
        case CellColor::Green:
            return "Green";
        case CellColor::Normal:
            return "Normal";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

std::optional<CellColor> ParseCellColor(std::string_view name) {
    for (CellColor c : kAllCellColors)
        if (ToString(c) == name) return c;
    return std::nullopt;
}

}  // namespace game
