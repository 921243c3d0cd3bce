/*
 * Maps a colour line to its display name and its tint through two parallel switches, so a new
 * colour needs a case in both. Neither has a default; a value without a case drops out of the
 * switch to the return below it.
 */
#include "game/perks/perk_colors.h"

namespace game {

std::string PerkLineName(CellColor color) {
    switch (color) {
        case CellColor::Heart:
            return "HEART";
        case CellColor::Blue:
            return "BLUE";
        case CellColor::Purple:
            return "PURPLE";
        case CellColor::Yellow:
            return "YELLOW";
        case CellColor::Green:
            return "GREEN";
        case CellColor::Normal:
            return "BASIC";
    }
    // An unlisted value gets an empty name, while PerkLineColor answers white.
    return {};
}

engine::Color PerkLineColor(CellColor color) {
    switch (color) {
        case CellColor::Heart:
            return engine::Color::Hex(0xFF5A6E);
        case CellColor::Blue:
            return engine::Color::Hex(0x4AA3FF);
        case CellColor::Purple:
            return engine::Color::Hex(0xC07BFF);
        case CellColor::Yellow:
            return engine::Color::Hex(0xFFD23F);
        case CellColor::Green:
            return engine::Color::Hex(0x4CD964);
        case CellColor::Normal:
            return engine::Color::Hex(0xE8E8E8);
    }
    return engine::Color::White();
}

}  // namespace game
