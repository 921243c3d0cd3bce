/*
 * Checks the seeded generator's repeatability and ranges, and that the engine-backed one has no
 * stream of its own. Draws depend on the order of calls, so compared generators must make the same
 * calls in the same order.
 */
#include "lib/random/random.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"

using TesselLib::Random::EngineRandom;
using TesselLib::Random::SystemRandom;

TEST(SystemRandom, SameSeedGivesTheSameDraws) {
    SystemRandom a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        int ia = a.Range(0, 1000), ib = b.Range(0, 1000);
        float fa = a.Range(-2.0f, 3.0f), fb = b.Range(-2.0f, 3.0f);
        float va = a.Value(), vb = b.Value();
        EXPECT_EQ(ia, ib);
        EXPECT_EQ(fa, fb);
        EXPECT_EQ(va, vb);
        differs |= ia != c.Range(0, 1000);
        // These results are dropped on purpose: they keep c in step with a and b, so the integers
        // compared come from the same position.
        c.Range(-2.0f, 3.0f);
        c.Value();
    }
    EXPECT_TRUE(differs) << "another seed should give another stream";
}

TEST(SystemRandom, DrawsStayInTheirRanges) {
    SystemRandom r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        sawLow |= v == -3;
        sawHigh |= v == 3;
        float f = r.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        // The float range may reach its upper bound, while the integer range stops at 3, one below
        // its bound.
        ASSERT_LE(f, 2.5f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends of the integer range should come up";
}

TEST(SystemRandom, EqualBoundsGiveTheBound) {
    SystemRandom r(3);
    EXPECT_EQ(r.Range(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(r.Range(3, 3), 3);
}

TEST(EngineRandom, AllInstancesShareTheEngineStream) {
    engine::random::InitState(99);
    EngineRandom mine;
    int first = mine.Range(0, 1 << 30);
    float second = EngineRandom::Instance.Value();
    // Seeding again replays the stream, so the integer must again be drawn before the float.
    engine::random::InitState(99);
    EXPECT_EQ(engine::random::Range(0, 1 << 30), first);
    EXPECT_EQ(engine::random::Value(), second);
}
