// The two selection rules of the board as plain functions over positions, so the board, the built-in
// player and the benchmarks share one implementation.
//
// A chain is a breadth-first search from the root over the candidates (same colour, normal cells, in
// container order): entry i links every not yet visited candidate closer than the link distance, in
// candidate order. A blast area is the root followed by every other cell within the range.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct ChainNode {
    int depth = 0;
    int index = 0;    // into the candidate list
    int parent = -1;  // into the candidate list; -1 for the root
};

// Working memory of SearchChain, kept between calls so a search allocates nothing once warm.
struct ChainSearchScratch {
    std::vector<char> visited;
    std::vector<int> bucketStart, bucketItems, found;
};

// Fills out with the chain of candidates[root]. Two cells link when their distance is below
// linkDistance (strictly). The result and its order are those of the direct search that compares
// every chain cell with every candidate; a grid only narrows which candidates are compared.
void SearchChain(std::span<const engine::Vec2> candidates, int root, float linkDistance,
                 std::vector<ChainNode>& out, ChainSearchScratch& scratch);

// The direct quadratic search, kept as the definition the faster one is checked against.
void SearchChainDirect(std::span<const engine::Vec2> candidates, int root, float linkDistance,
                       std::vector<ChainNode>& out);

// Indices of the cells within range of center (strictly), in order.
void SearchBlastArea(std::span<const engine::Vec2> cells, engine::Vec2 center, float range,
                     std::vector<int>& out);

}  // namespace game
