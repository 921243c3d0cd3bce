/*
 * Checks how the smallest or largest element by a float key is chosen, and what comes back when
 * there is nothing to choose. Most tests walk a list of pointers into a vector of items, so that
 * the result can be compared by address and tied items told apart. The filtering forms are then
 * compared with the plain ones over a filtered view.
 */
#include "lib/extensions/enumerable_extension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ranges>
#include <vector>

using namespace TesselLib::Extensions;

namespace {
struct Item {
    int id = 0;
    float value = 0;
};
// Returns a pointer into the vector, so the vector must not grow while the result is in use.
const Item* ById(const std::vector<Item>& items, int id) {
    for (auto& i : items)
        if (i.id == id) return &i;
    return nullptr;
}
}  // namespace

TEST(MinBy, TiesKeepTheEarliest) {
    std::vector<Item> items{{1, 3}, {2, 1}, {3, 1}};
    std::vector<const Item*> ptrs{&items[0], &items[1], &items[2]};
    // Items 2 and 3 share the value 1; a comparison that accepted equal values would return item
    // 3.
    EXPECT_EQ(MinBy(ptrs, [](const Item* i) { return i->value; }), ById(items, 2));
}

TEST(MaxBy, TiesKeepTheEarliest) {
    std::vector<Item> items{{1, 2}, {2, 5}, {3, 5}};
    std::vector<const Item*> ptrs{&items[0], &items[1], &items[2]};
    EXPECT_EQ(MaxBy(ptrs, [](const Item* i) { return i->value; }), ById(items, 2));
}

TEST(MinMaxBy, EmptyGivesNoElement) {
    std::vector<const Item*> none;
    EXPECT_EQ(MinBy(none, [](const Item* i) { return i->value; }), nullptr);
    EXPECT_EQ(MaxBy(none, [](const Item* i) { return i->value; }), nullptr);
}

TEST(MinMaxBy, NotANumberAndOutOfRangeValuesAreNeverChosen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Item> items{{1, nan}, {2, nan}};
    std::vector<const Item*> ptrs{&items[0], &items[1]};
    auto value = [](const Item* i) { return i->value; };
    // A list that is not empty can still give null, so callers have to check the result and not
    // just the list.
    EXPECT_EQ(MaxBy(ptrs, value), nullptr);
    EXPECT_EQ(MinBy(ptrs, value), nullptr);

    std::vector<Item> extremes{{1, inf}, {2, -inf}, {3, nan}};
    std::vector<const Item*> ep{&extremes[0], &extremes[1], &extremes[2]};
    // Infinity is refused only on the losing side: MinBy takes -inf and MaxBy takes +inf, while
    // NaN is passed over by both.
    EXPECT_EQ(MinBy(ep, value), &extremes[1]);
    EXPECT_EQ(MaxBy(ep, value), &extremes[0]);
    std::vector<const Item*> onlyInf{&extremes[0]};
    // A lone +inf gives null because it is not below the bound that the search for a minimum
    // starts from.
    EXPECT_EQ(MinBy(onlyInf, value), nullptr);
}

TEST(MinMaxBy, PlainValuesGiveAZeroedValueWhenEmpty) {
    std::vector<int> none;
    // For plain values the empty result is 0, which looks the same as a real element 0, so a
    // caller must test for emptiness itself.
    EXPECT_EQ(MinBy(none, [](int v) { return float(v); }), 0);
    std::vector<int> some{4, -2, 9};
    EXPECT_EQ(MinBy(some, [](int v) { return float(v); }), -2);
    EXPECT_EQ(MaxBy(some, [](int v) { return float(v); }), 9);
}

// The Where forms stand for MinBy and MaxBy over a filtered view (which the browser build's standard
// library lacks): the same element on every case, ties, the empty and the all-refused included.
TEST(MinByWhere, PicksAsMinByAndMaxByOverTheFilteredView) {
    struct Case {
        std::vector<Item> items;
        int keepFromId;  // ids below are left out
    };
    // In the fifth case item 1 is left out, and the pairs 2 and 4 at 9 and 3 and 5 at -2 tie, so
    // the maximum is item 2 and the minimum item 3. The fourth case keeps nothing, and the last
    // mixes NaN and infinity with one ordinary value.
    const std::vector<Case> cases = {
        {{}, 0},
        {{{1, 3}, {2, 1}, {3, 1}}, 0},
        {{{1, 3}, {2, 1}, {3, 1}}, 3},
        {{{1, 3}, {2, 1}, {3, 1}}, 9},
        {{{1, 0.5f}, {2, 9}, {3, -2}, {4, 9}, {5, -2}}, 2},
        {{{1, std::nanf("")}, {2, 4}, {3, std::numeric_limits<float>::infinity()}}, 1},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        std::vector<const Item*> ptrs;
        for (const Item& i : cases[c].items) ptrs.push_back(&i);
        const int from = cases[c].keepFromId;
        auto keep = [from](const Item* i) { return i->id >= from; };
        auto value = [](const Item* i) { return i->value; };
        // This view cannot be const, because a filter view can only be walked through a non-const
        // object.
        auto kept = ptrs | std::views::filter(keep);
        EXPECT_EQ(MinByWhere(ptrs, keep, value), MinBy(kept, value)) << "case " << c;
        EXPECT_EQ(MaxByWhere(ptrs, keep, value), MaxBy(kept, value)) << "case " << c;
    }
    // Not a check that passes by both being null: some cases pick something.
    std::vector<Item> items{{1, 3}, {2, 1}, {3, 1}};
    std::vector<const Item*> ptrs{&items[0], &items[1], &items[2]};
    // Leaving out item 2 moves the minimum to item 3, the other one with value 1.
    EXPECT_EQ(MinByWhere(ptrs, [](const Item* i) { return i->id != 2; }, [](const Item* i) { return i->value; }),
              ById(items, 3));
    // Without item 1 and its 3, items 2 and 3 tie at 1 and the earlier wins.
    EXPECT_EQ(MaxByWhere(ptrs, [](const Item* i) { return i->id != 1; }, [](const Item* i) { return i->value; }),
              ById(items, 2));
}
