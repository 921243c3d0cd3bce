/*
 * Finds linked cells by distance alone, with the output list doubling as the queue of the
 * breadth-first walk. SearchChain passes small inputs to SearchChainDirect; for larger ones it
 * sorts the candidates into buckets and compares each chain cell only with those in the buckets
 * around it. Its scratch buffers are overwritten by each call, so two searches must not share one
 * at the same time. SearchBlastArea is a separate linear filter without links.
 */
#include "game/board/chain_search.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Below this many candidates the direct search is quicker than building a grid.
constexpr size_t kGridThreshold = 40;

bool Linked(engine::Vec2 a, engine::Vec2 b, float linkDistance) {
    return engine::Vec2::Distance(a, b) < linkDistance;
}

}  // namespace

void SearchChainDirect(std::span<const engine::Vec2> candidates, int root, float linkDistance,
                       std::vector<ChainNode>& out) {
    out.clear();
    if (root < 0 || size_t(root) >= candidates.size()) return;
    std::vector<char> visited(candidates.size(), 0);
    visited[size_t(root)] = 1;
    out.push_back({0, root, -1});
    for (size_t i = 0; i < out.size(); ++i) {
        // Copied rather than referenced, because push_back may move the list's storage.
        const ChainNode at = out[i];
        const engine::Vec2 p = candidates[size_t(at.index)];
        for (size_t k = 0; k < candidates.size(); ++k) {
            if (visited[k] || !Linked(p, candidates[k], linkDistance)) continue;
            // Marking on entry lets each candidate in once, under the first chain cell that
            // reaches it, so its depth is the smallest number of links from the root.
            visited[k] = 1;
            out.push_back({at.depth + 1, int(k), at.index});
        }
    }
}

void SearchChain(std::span<const engine::Vec2> candidates, int root, float linkDistance,
                 std::vector<ChainNode>& out, ChainSearchScratch& scratch) {
    const size_t n = candidates.size();
    // The negated comparison also catches NaN. The grid divides by the link distance and cannot
    // work with such values.
    if (n < kGridThreshold || !(linkDistance > 0.0f) || !std::isfinite(linkDistance)) {
        SearchChainDirect(candidates, root, linkDistance, out);
        return;
    }
    out.clear();
    if (root < 0 || size_t(root) >= n) return;

    // A grid of square buckets as wide as the link distance: every cell that can link to a point lies
    // in the point's bucket or one of its eight neighbours.
    float minX = candidates[0].x, minY = candidates[0].y, maxX = minX, maxY = minY;
    for (const engine::Vec2& p : candidates) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const float inv = 1.0f / linkDistance;
    // A spread of 9 with a link distance of 2 gives 5 columns. The cap bounds the grid's memory;
    // points beyond it fall into the last bucket, which brings bucket numbers closer but never
    // further apart, so linked cells remain neighbours.
    const int cols = std::clamp(int((maxX - minX) * inv) + 1, 1, 256);
    const int rows = std::clamp(int((maxY - minY) * inv) + 1, 1, 256);
    auto bucketOf = [&](engine::Vec2 p, int& cx, int& cy) {
        cx = std::clamp(int((p.x - minX) * inv), 0, cols - 1);
        cy = std::clamp(int((p.y - minY) * inv), 0, rows - 1);
    };

    // Counting sort of the candidates into buckets; each bucket keeps candidate order.
    auto& start = scratch.bucketStart;
    auto& items = scratch.bucketItems;
    // One slot more than there are buckets. Counts go in one slot late, so after the running sum
    // bucket b occupies items from start[b] up to start[b + 1]: counts of 2, 0 and 3 become 0, 2,
    // 2, 5.
    start.assign(size_t(cols * rows + 1), 0);
    items.resize(n);
    for (const engine::Vec2& p : candidates) {
        int cx, cy;
        bucketOf(p, cx, cy);
        ++start[size_t(cy * cols + cx + 1)];
    }
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    {
        // Borrows found as the write cursors, leaving start intact for the lookups below. The walk
        // clears it before using it for hits.
        std::vector<int>& fill = scratch.found;
        fill.assign(start.begin(), start.end() - 1);
        for (size_t k = 0; k < n; ++k) {
            int cx, cy;
            bucketOf(candidates[k], cx, cy);
            items[size_t(fill[size_t(cy * cols + cx)]++)] = int(k);
        }
    }

    auto& visited = scratch.visited;
    visited.assign(n, 0);
    visited[size_t(root)] = 1;
    out.push_back({0, root, -1});
    auto& found = scratch.found;
    for (size_t i = 0; i < out.size(); ++i) {
        const ChainNode at = out[i];
        const engine::Vec2 p = candidates[size_t(at.index)];
        int cx, cy;
        bucketOf(p, cx, cy);
        found.clear();
        for (int y = std::max(0, cy - 1); y <= std::min(rows - 1, cy + 1); ++y) {
            for (int x = std::max(0, cx - 1); x <= std::min(cols - 1, cx + 1); ++x) {
                const int b = y * cols + x;
                for (int s = start[size_t(b)]; s < start[size_t(b + 1)]; ++s) {
                    const int k = items[size_t(s)];
                    if (!visited[size_t(k)] && Linked(p, candidates[size_t(k)], linkDistance))
                        found.push_back(k);
                }
            }
        }
        // The direct search takes the linked candidates in candidate order.
        std::sort(found.begin(), found.end());
        // Marking can wait until here because a candidate lies in exactly one bucket and so
        // appears in found only once.
        for (int k : found) {
            visited[size_t(k)] = 1;
            out.push_back({at.depth + 1, k, at.index});
        }
    }
}

void SearchBlastArea(std::span<const engine::Vec2> cells, engine::Vec2 center, float range,
                     std::vector<int>& out) {
    out.clear();
    // A cell at the centre is itself included when the range is positive, and one exactly at the
    // range is not.
    for (size_t i = 0; i < cells.size(); ++i)
        if (engine::Vec2::Distance(cells[i], center) < range) out.push_back(int(i));
}

}  // namespace game
