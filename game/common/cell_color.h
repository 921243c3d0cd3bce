// The colour of a cell, an energy store, a projectile and a perk. The values are fixed: stage colour
// flags are built from them and stored records compare them as numbers.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

enum class CellColor { Heart = 0, Blue = 1, Purple = 2, Yellow = 3, Green = 4, Normal = 5 };

inline constexpr std::array<CellColor, 6> kAllCellColors = {CellColor::Heart,  CellColor::Blue,
                                                            CellColor::Purple, CellColor::Yellow,
                                                            CellColor::Green,  CellColor::Normal};

std::string_view ToString(CellColor color);
std::optional<CellColor> ParseCellColor(std::string_view name);

}  // namespace game
