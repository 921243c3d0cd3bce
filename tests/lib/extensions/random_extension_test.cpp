#include "lib/extensions/random_extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <forward_list>
#include <ranges>
#include <vector>

#include "support/scripted_random.h"

using testing_support::ScriptedRandom;
using namespace TesselLib::Extensions;

namespace {
std::vector<int> Collect(auto&& view) {
    std::vector<int> out;
    for (int v : view) out.push_back(v);
    return out;
}
}  // namespace

TEST(SelectRandom, OneDrawPicksThatIndex) {
    std::vector<int> list{10, 20, 30};
    ScriptedRandom r({2});
    EXPECT_EQ(SelectRandom(list, r), 30);
    EXPECT_EQ(r.intDraws, 1);
}

TEST(SelectRandom, EmptyListThrowsOutOfRange) {
    std::vector<int> list;
    ScriptedRandom r;
    EXPECT_THROW(SelectRandom(list, r), std::out_of_range);
}

TEST(SelectRandomN, IsLazyUntilWalked) {
    std::vector<int> list{1, 2, 3, 4, 5};
    ScriptedRandom r;
    auto view = SelectRandomN(list, r, 2);
    EXPECT_EQ(r.intDraws, 0);
    (void)view;
}

struct SelectCase {
    const char* name;
    int count;
    std::vector<int> draws;
    std::vector<int> expected;
};

class SelectRandomNCases : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectRandomNCases, YieldsInSourceOrderWithOneDrawPerElement) {
    const auto& c = GetParam();
    std::vector<int> list{1, 2, 3, 4, 5};
    ScriptedRandom r(c.draws);
    EXPECT_EQ(Collect(SelectRandomN(list, r, c.count)), c.expected);
    EXPECT_EQ(r.intDraws, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectRandomNCases,
    ::testing::Values(
        // count 2 of 5: draws against (total, selected) = (5,2) pick, (4,1) skip, (3,1) pick, then none left.
        SelectCase{"FirstAndThird", 2, {0, 3, 0, 0, 0}, {1, 3}},
        // Draws at the top of every range never pick, until the tail forces the last two in.
        SelectCase{"TailForcesTheLastTwo", 2, {4, 3, 2, 1, 0}, {4, 5}},
        // count 7 over 5: every draw is below the selected count, so all come out in order.
        SelectCase{"MoreThanThereAre", 7, {4, 3, 2, 1, 0}, {1, 2, 3, 4, 5}},
        // count 0: nothing can be picked, yet every element still costs its draw.
        SelectCase{"None", 0, {0, 0, 0, 0, 0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectRandomN, ExactlyCountWithRealDraws) {
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    TesselLib::Random::SystemRandom r(5);
    for (int k = 0; k <= 8; ++k) {
        auto out = Collect(SelectRandomN(list, r, k));
        EXPECT_EQ(int(out.size()), k);
        EXPECT_TRUE(std::ranges::is_sorted(out));
    }
}

// A forward range with no size, like a filtered sequence, that counts how often it is walked.
struct CountedWalk {
    std::forward_list<int>* items;
    int* walks;
    auto begin() const {
        ++*walks;
        return items->begin();
    }
    auto end() const { return items->end(); }
};

TEST(SelectRandomN, AnUnsizedSourceIsWalkedTwicePerWalk) {
    std::forward_list<int> list{2, 4, 6};
    int walks = 0;
    CountedWalk source{&list, &walks};
    static_assert(!std::ranges::sized_range<CountedWalk>);
    ScriptedRandom r({0, 0, 0});
    auto view = SelectRandomN(source, r, 3);
    EXPECT_EQ(Collect(view), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(walks, 2);  // once to count, then again to select
    EXPECT_EQ(r.intDraws, 3);
}

TEST(SelectRandomN, WorksOverAFilteredView) {
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    auto evens = list | std::views::filter([](int v) { return v % 2 == 0; });
    ScriptedRandom r({1, 0, 0});
    EXPECT_EQ(Collect(SelectRandomN(evens, r, 1)), (std::vector<int>{4}));
    EXPECT_EQ(r.intDraws, 3);
}

TEST(SelectRandomN, EachWalkIsAFreshSelection) {
    std::vector<int> list{1, 2, 3};
    ScriptedRandom r({0, 0, 0, 2, 1, 0});
    auto view = SelectRandomN(list, r, 1);
    EXPECT_EQ(Collect(view), (std::vector<int>{1}));
    EXPECT_EQ(Collect(view), (std::vector<int>{3}));
    EXPECT_EQ(r.intDraws, 6);
}

TEST(Shuffle, TwoElementsSwapOnZeroAndStayOnOne) {
    std::vector<int> a{1, 2}, b{1, 2};
    ScriptedRandom zero({0}), one({1});
    Shuffle(a, zero);
    Shuffle(b, one);
    EXPECT_EQ(a, (std::vector<int>{2, 1}));
    EXPECT_EQ(b, (std::vector<int>{1, 2}));
    EXPECT_EQ(zero.intDraws, 1);
}

TEST(Shuffle, ShortListsCostNoDraw) {
    std::vector<int> one{7}, none;
    ScriptedRandom r;
    Shuffle(one, r);
    Shuffle(none, r);
    EXPECT_EQ(one, (std::vector<int>{7}));
    EXPECT_EQ(r.intDraws, 0);
}

TEST(Shuffle, NMinusOneDrawsAndAPermutation) {
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    ScriptedRandom r({3, 0, 2, 1, 0});
    Shuffle(list, r);
    EXPECT_EQ(r.intDraws, 5);
    std::vector<int> sorted = list;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // i=5 j=3, i=4 j=0, i=3 j=2, i=2 j=1, i=1 j=0 applied by hand
    EXPECT_EQ(list, (std::vector<int>{6, 5, 2, 3, 1, 4}));
}
