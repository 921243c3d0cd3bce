/*
 * Finds the press that takes the most cells by measuring the candidates and keeping one winner. A
 * pass per colour splits the normal cells into linked groups with SearchChain, then a last pass
 * counts what each bomb reaches. Both feed the same comparison, so chains and blasts compete on
 * equal terms. With no candidate the returned root stays null.
 */
#include "game/board/autoplay_planner.h"

#include <algorithm>

#include "engine/core/math.h"
#include "game/board/cell.h"
#include "game/board/chain_search.h"

namespace game {

TouchPlan PlanBestTouch(const std::vector<Cell*>& cells, float linkDistance) {
    TouchPlan best;
    // Normal cells by colour, in container order.
    std::vector<Cell*> group;
    std::vector<engine::Vec2> points;
    std::vector<ChainNode> chain;
    ChainSearchScratch scratch;
    std::vector<int> firstIndex;  // container index of each candidate, for the tie rule
    // Size decides first, then the lower container index: a bomb of 5 at index 3 replaces a chain
    // of 5 whose first cell is at index 7, though the chain was considered earlier.
    auto consider = [&best](Cell* root, int size, int depth, int order, int& bestOrder) {
        if (size > best.size || (size == best.size && order < bestOrder)) {
            best = {root, size, depth};
            bestOrder = order;
        }
    };
    int bestOrder = int(cells.size());

    for (CellColor color : kAllCellColors) {
        group.clear();
        points.clear();
        firstIndex.clear();
        for (size_t i = 0; i < cells.size(); ++i) {
            Cell* c = cells[i];
            if (c->type != CellType::normal || c->color != color || !c->Exists()) continue;
            group.push_back(c);
            points.push_back(c->Position());
            firstIndex.push_back(int(i));
        }
        std::vector<char> done(group.size(), 0);
        for (size_t r = 0; r < group.size(); ++r) {
            // Cells reached by an earlier search belong to a group already measured, so each group
            // is searched once, from its first cell.
            if (done[r]) continue;
            SearchChain(points, int(r), linkDistance, chain, scratch);
            int depth = 0;
            for (const ChainNode& n : chain) {
                done[size_t(n.index)] = 1;
                depth = std::max(depth, n.depth);
            }
            consider(group[r], int(chain.size()), depth, firstIndex[r], bestOrder);
        }
    }

    for (size_t i = 0; i < cells.size(); ++i) {
        Cell* bomb = cells[i];
        if (bomb->type != CellType::bomb || !bomb->Exists()) continue;
        const engine::Vec2 center = bomb->Position();
        // The bomb counts itself. Other bombs in range count too, while a cell exactly at
        // destroyRange does not.
        int size = 1;
        for (Cell* c : cells)
            if (c != bomb && c->Exists() &&
                engine::Vec2::Distance(c->Position(), center) < bomb->destroyRange)
                ++size;
        consider(bomb, size, 0, int(i), bestOrder);
    }
    return best;
}

}  // namespace game
