// Drawing order of the board's pieces: later covers earlier.
#pragma once

namespace game::sorting {

inline constexpr int kWell = -20;
inline constexpr int kWalls = -10;
inline constexpr int kCells = 10;
inline constexpr int kBombs = 12;
inline constexpr int kLines = 20;
inline constexpr int kEffects = 30;
inline constexpr int kLabels = 40;
inline constexpr int kCover = 50;
inline constexpr int kTrails = 60;

}  // namespace game::sorting
