// The grid-narrowed chain search must give exactly the direct search's chain, order included.
#include <gtest/gtest.h>

#include <random>

#include "game/board/chain_search.h"

namespace {

using game::ChainNode;

// Compares the grid-narrowed chain search with the direct one on random boards, then pins down the
// distance rules on small hand-made ones. Same checks node by node, so two chains with equal
// members but a different order, depth or parent count as different.
bool Same(const std::vector<ChainNode>& a, const std::vector<ChainNode>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].depth != b[i].depth || a[i].index != b[i].index || a[i].parent != b[i].parent) return false;
    return true;
}

TEST(ChainSearch, MatchesTheDirectSearchOnRandomBoards) {
    std::mt19937 rng(12345);
    // Reused across boards of 10 to 503 points and changing link distances, so state left over
    // from an earlier search would show up as a mismatch.
    game::ChainSearchScratch scratch;
    std::vector<ChainNode> fast, direct;
    for (int board = 0; board < 30; ++board) {
        const int n = 10 + board * 17;
        const float side = std::sqrt(float(n)) * 0.9f;  // dense: about one cell per square unit
        std::uniform_real_distribution<float> at(-side, side);
        std::vector<engine::Vec2> points;
        for (int i = 0; i < n; ++i) points.push_back({at(rng), at(rng)});
        const float link = board % 3 == 0 ? 1.4f : board % 3 == 1 ? 0.6f : 3.0f;
        for (int root : {0, n / 2, n - 1}) {
            game::SearchChain(points, root, link, fast, scratch);
            game::SearchChainDirect(points, root, link, direct);
            ASSERT_TRUE(Same(fast, direct)) << "board " << board << " root " << root;
        }
    }
}

TEST(ChainSearch, LinksOnlyStrictlyCloserThanTheDistance) {
    const std::vector<engine::Vec2> points{{0, 0}, {1, 0}, {2, 0}, {3.5f, 0}};
    std::vector<ChainNode> out;
    game::ChainSearchScratch scratch;
    game::SearchChain(points, 0, 1.0f, out, scratch);
    EXPECT_EQ(out.size(), 1u);  // exactly 1.0 apart does not link
    // From point 1, points 0 and 2 lie 1.0 away and link, lower index first; point 3 is 1.5 beyond
    // point 2 and stays out.
    game::SearchChain(points, 1, 1.01f, out, scratch);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].index, 0);
    EXPECT_EQ(out[2].index, 2);
    EXPECT_EQ(out[1].depth, 1);
    EXPECT_EQ(out[2].parent, 1);
}

TEST(ChainSearch, ABlastAreaIsEveryCellStrictlyInsideTheRange) {
    const std::vector<engine::Vec2> points{{0, 0}, {1, 0}, {0, 2}, {-1.5f, 0}};
    std::vector<int> out;
    game::SearchBlastArea(points, {0, 0}, 1.5f, out);
    // The distances are 0, 1, 2 and exactly 1.5, so the last point is left out too.
    EXPECT_EQ(out, (std::vector<int>{0, 1}));
}

}  // namespace
