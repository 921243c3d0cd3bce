// The board's colours and art names per cell colour. Colour is never the only cue: every cell also
// carries its colour's symbol (heart, drop, star, bolt, leaf).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/common/cell_color.h"

namespace game {

// The cell's fill; Normal (never spawned) is a neutral grey.
engine::Color CellTint(CellColor color);
// A paler version for glows and ribbons.
engine::Color CellGlow(CellColor color);
// "heart", "blue", "purple", "yellow", "green"; "normal" for Normal.
std::string ArtName(CellColor color);

std::string CellSpritePath(CellColor color);
std::string UpgradeSpritePath(CellColor color);
std::string BombSpritePath(CellColor color);

}  // namespace game
