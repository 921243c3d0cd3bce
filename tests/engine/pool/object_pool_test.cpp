/*
 * Checks an object pool by keeping a written record of its callbacks and comparing that record, in
 * order, with what should have happened. Journal makes numbered items and logs each creation,
 * hand-out, return and destruction, and tests empty the log between phases so that each comparison
 * covers one phase. Beside the log, the tests follow the pool's counts, where the total is the
 * items in use plus the items kept. The cases cover reuse order, double returns, the size limit
 * and refused settings.
 */
#include "engine/pool/object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Items are serial numbers; every callback writes what it saw, so tests can check who got what.
struct Journal {
    // The serial of the next item to be created. It never goes back, so a number tells a fresh
    // item from a reused one.
    int next = 1;
    std::vector<std::string> lines;

    // The callbacks hold a pointer to this Journal, so it has to outlive the pool. Tests declare
    // it before the pool, which makes it the last of the two to be destroyed.
    ObjectPoolSettings<int> Settings() {
        ObjectPoolSettings<int> s;
        s.Create = [this] {
            lines.push_back("create " + std::to_string(next));
            return next++;
        };
        s.OnGet = [this](int& i) { lines.push_back("get " + std::to_string(i)); };
        s.OnRelease = [this](int& i) { lines.push_back("release " + std::to_string(i)); };
        s.OnDestroy = [this](int& i) { lines.push_back("destroy " + std::to_string(i)); };
        return s;
    }
    // Hands over the lines so far and leaves the log empty in the same move.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

TEST(ObjectPoolTest, ReusesTheLastReleasedItemBeforeCreatingAndCountsBothSides) {
    Journal j;
    ObjectPool<int> pool(j.Settings());
    const int a = pool.Get();
    const int b = pool.Get();
    const int c = pool.Get();
    EXPECT_EQ(j.Take(), (Lines{"create 1", "get 1", "create 2", "get 2", "create 3", "get 3"}));
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountActive(), 3);
    EXPECT_EQ(pool.CountInactive(), 0);

    pool.Release(a);
    pool.Release(c);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 2);

    // Returns went in as 1 then 3, and the kept items come back last in, first out: 3, then 1.
    // Only with none left is number 4 created.
    EXPECT_EQ(pool.Get(), c);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), 4);
    EXPECT_EQ(j.Take(), (Lines{"release 1", "release 3", "get 3", "get 1", "create 4", "get 4"}));
    EXPECT_EQ(pool.CountAll(), 4);
    EXPECT_EQ(pool.CountActive(), 4);
    EXPECT_EQ(pool.CountInactive(), 0);
    EXPECT_EQ(b, 2);
}

TEST(ObjectPoolTest, ReleasingAnItemTwiceThrowsAndLeavesThePoolIntact) {
    Journal j;
    ObjectPool<int> pool(j.Settings());
    const int a = pool.Get();
    const int b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    // Drops the lines so far, so that an empty log after the refused return means no callback ran.
    j.Take();

    EXPECT_THROW(pool.Release(a), ObjectPoolError);
    EXPECT_TRUE(j.Take().empty()) << "a refused release must not reach OnRelease";
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.CountAll(), 2);

    // Each kept item is handed out once; a corrupted pool would give 'a' to two users.
    const int first = pool.Get();
    const int second = pool.Get();
    const int third = pool.Get();
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    EXPECT_EQ(third, 3);
    // Handed out again, 'a' is no longer kept, so giving it back is fine.
    pool.Release(second);
    // All three items were out, so one return leaves exactly one kept.
    EXPECT_EQ(pool.CountInactive(), 1);
}

// Items without a hash take the pool's other lookup; the check must hold there too.
struct Token {
    int Id = 0;
    bool operator==(const Token&) const = default;
};

TEST(ObjectPoolTest, DoubleReleaseOfItemsWithoutAHashIsRefusedToo) {
    int next = 0;
    // Counts up before making the token, so the first two have Ids 1 and 2 and compare as
    // different.
    ObjectPool<Token> pool([&] { return Token{++next}; });
    const Token a = pool.Get();
    const Token b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    // The two refusals try both ends of the kept items: the first returned and the last returned.
    EXPECT_THROW(pool.Release(a), ObjectPoolError);
    EXPECT_THROW(pool.Release(b), ObjectPoolError);
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.Get(), b);
    pool.Release(b);
    EXPECT_EQ(pool.CountInactive(), 2);
}

TEST(ObjectPoolTest, ReleasesBeyondMaxSizeDestroyTheItem) {
    Journal j;
    auto settings = j.Settings();
    settings.MaxSize = 2;
    ObjectPool<int> pool(settings);
    std::vector<int> items;
    for (int i = 0; i < 4; ++i) items.push_back(pool.Get());
    j.Take();
    for (int item : items) pool.Release(item);
    // The first two returns fill the pool. Items 3 and 4 still go through OnRelease before
    // OnDestroy, so clean-up on return runs even for an item about to be destroyed.
    EXPECT_EQ(j.Take(),
              (Lines{"release 1", "release 2", "release 3", "destroy 3", "release 4", "destroy 4"}));
    EXPECT_EQ(pool.CountInactive(), 2);
    // Destroyed items leave the total as well, which drops from 4 to 2.
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountActive(), 0);

    pool.Clear();
    // Clearing destroys the kept items in the order they were returned, the reverse of the order
    // in which Get would hand them out.
    EXPECT_EQ(j.Take(), (Lines{"destroy 1", "destroy 2"}));
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_EQ(pool.Get(), 5);
}

TEST(ObjectPoolTest, DefaultsKeepTenThousandReleasedItems) {
    int destroyed = 0;
    int next = 0;
    // Get and release callbacks may be null; only creation and destruction matter here.
    ObjectPool<int> pool([&] { return next++; }, nullptr, nullptr, [&](int&) { ++destroyed; });
    constexpr int kMaxSize = 10000;
    std::vector<int> items;
    // Runs up to and including the limit, making 10001 items: one more than the pool keeps by
    // default.
    for (int i = 0; i <= kMaxSize; ++i) items.push_back(pool.Get());
    for (int i = 0; i < kMaxSize; ++i) pool.Release(items[i]);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(pool.CountInactive(), kMaxSize);
    pool.Release(items[kMaxSize]);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.CountInactive(), kMaxSize);
    EXPECT_EQ(pool.CountAll(), kMaxSize);
}

TEST(ObjectPoolTest, RefusesSettingsItCannotWorkWith) {
    // Default settings carry no Create function, and a pool without one could never make its first
    // item.
    EXPECT_THROW(ObjectPool<int>(ObjectPoolSettings<int>{}), std::invalid_argument);
    // Here a create function is given, so the refusal has to come from the arguments after it.
    EXPECT_THROW(ObjectPool<int>([] { return 0; }, nullptr, nullptr, nullptr, true, 10, 0),
                 std::invalid_argument);
}

}  // namespace
}  // namespace engine
