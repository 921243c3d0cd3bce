// The built-in player's choice: the cell whose chain, or the bomb whose blast, takes the most cells.
#pragma once

#include <vector>

namespace game {

class Cell;

struct TouchPlan {
    Cell* root = nullptr;  // the cell to press; valid within the step that planned it
    int size = 0;          // entries the selection will have
    int depth = 0;         // deepest layer of the chain from this root (0 for a blast)
};

// Scans the live cells once: every same-coloured group of normal cells (linked closer than
// linkDistance) and every bomb's blast. The largest wins; of equals, the one whose first cell comes
// first in container order. A group is pressed at its first cell.
TouchPlan PlanBestTouch(const std::vector<Cell*>& cells, float linkDistance);

}  // namespace game
