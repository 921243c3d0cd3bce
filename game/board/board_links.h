// What the board tells the pieces built around it (character and chatter, the touch display). Each
// entry is filled when the scene is assembled; an empty entry is a piece that is not in the scene.
#pragma once

#include <functional>

namespace game {

struct BoardLinks {
    // Once per destruction sequence, with the number of entries of its selection.
    std::function<void(int count)> BombExplode;
    std::function<void(int count)> CellBreak;
    // For each destroyed cell of a normal chain, with the chain's number of entries.
    std::function<void(int count)> CellBreakSingle;
    // The touch display, with the touches left (1 to 3). Empty: the turn manager's own link is used.
    std::function<void(int turnCount)> ChangeTurnCountImage;
};

}  // namespace game
