// The engine's global generator keeps its documented bounds, also at the very top of its unit draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace {

// A seed whose first unit draw is exactly 1: the top of the range, which a few thousand draws
// would practically never reach.
constexpr uint64_t kSeedOfATopDraw = 24218498;

TEST(EngineRandomBounds, TheUnitDrawIncludesBothEnds) {
    engine::random::InitState(kSeedOfATopDraw);
    EXPECT_EQ(engine::random::Value(), 1.0f);

    engine::random::InitState(5);
    for (int i = 0; i < 5000; ++i) {
        const float v = engine::random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

struct RangeCase {
    float min, max;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << "[" << c.min << ", " << c.max << "]";
}

class EngineRandomFloatRange : public testing::TestWithParam<RangeCase> {};

TEST_P(EngineRandomFloatRange, ATopDrawStaysInsideTheBounds) {
    const RangeCase c = GetParam();
    const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
    engine::random::InitState(kSeedOfATopDraw);
    const float top = engine::random::Range(c.min, c.max);
    EXPECT_GE(top, low);
    EXPECT_LE(top, high);

    engine::random::InitState(11);
    for (int i = 0; i < 2000; ++i) {
        const float r = engine::random::Range(c.min, c.max);
        ASSERT_GE(r, low);
        ASSERT_LE(r, high);
    }
}

TEST(EngineRandomBounds, ATopDrawOfASpanExactInFloatsIsTheUpperBound) {
    for (RangeCase c : {RangeCase{0.0f, 130.0f}, RangeCase{-180.0f, 180.0f}, RangeCase{-0.04f, 0.04f}}) {
        engine::random::InitState(kSeedOfATopDraw);
        EXPECT_EQ(engine::random::Range(c.min, c.max), c.max) << c.min << " to " << c.max;
    }
}

// Bounds of very different sizes round the span up, past the upper bound, without a clamp.
INSTANTIATE_TEST_SUITE_P(Bounds, EngineRandomFloatRange,
                         testing::Values(RangeCase{0.0f, 130.0f}, RangeCase{-180.0f, 180.0f},
                                         RangeCase{-0.04f, 0.04f}, RangeCase{-1e7f, 1.7f},
                                         RangeCase{-5e8f, -0.3f}, RangeCase{1.7f, -1e7f}));

}  // namespace
