/*
 * Maps each cell colour to its fill, its paler glow and the sprite files that draw it. The paths
 * are all built around ArtName, so a renamed art name moves the cell, upgrade and bomb pictures
 * together. Nothing is stored, and the functions do not check that a file exists.
 */
#include "game/board/board_palette.h"

namespace game {

engine::Color CellTint(CellColor color) {
    switch (color) {
        case CellColor::Heart:
            return engine::Color::Hex(0xFF6FA8);
        case CellColor::Blue:
            return engine::Color::Hex(0x3D8BFF);
        case CellColor::Purple:
            return engine::Color::Hex(0x9B5CFF);
        case CellColor::Yellow:
            return engine::Color::Hex(0xFFC83D);
        case CellColor::Green:
            return engine::Color::Hex(0x35C46A);
        case CellColor::Normal:
            break;
    }
    // Normal and a value outside the enumeration both end here.
    return engine::Color::Hex(0xB8B8C8);
}

engine::Color CellGlow(CellColor color) {
    // Moves each channel 45% of the way to white: 0.2 becomes 0.2 + 0.45 * 0.8 = 0.56.
    return engine::Color::Lerp(CellTint(color), engine::Color::White(), 0.45f);
}

std::string ArtName(CellColor color) {
    switch (color) {
        case CellColor::Heart:
            return "heart";
        case CellColor::Blue:
            return "blue";
        case CellColor::Purple:
            return "purple";
        case CellColor::Yellow:
            return "yellow";
        case CellColor::Green:
            return "green";
        case CellColor::Normal:
            break;
    }
    return "normal";
}

std::string CellSpritePath(CellColor color) {
    return "board/cell_" + ArtName(color) + ".svg";
}
std::string UpgradeSpritePath(CellColor color) {
    return "board/cell_" + ArtName(color) + "_upgrade.svg";
}
std::string BombSpritePath(CellColor color) {
    return "board/bomb_" + ArtName(color) + ".svg";
}

}  // namespace game
