// EngineRandom.Value keeps the interface's half-open unit interval even though the engine's own unit
// draw includes 1.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "lib/random/random.h"

namespace {

using TesselLib::Random::EngineRandom;

// A seed whose first engine unit draw is exactly 1.
constexpr uint64_t kSeedOfATopDraw = 24218498;

TEST(EngineRandomValue, ATopEngineDrawStaysBelowOne) {
    engine::random::InitState(kSeedOfATopDraw);
    // This check uses up the top draw, so the loop has to seed again before each source is read.
    ASSERT_EQ(engine::random::Value(), 1.0f) << "the seed no longer gives a top draw";

    EngineRandom own;
    // The shared instance and a fresh one draw from the same engine stream, so without a new seed
    // the second would get a different draw.
    for (EngineRandom* source : {&EngineRandom::Instance, &own}) {
        engine::random::InitState(kSeedOfATopDraw);
        const float v = source->Value();
        EXPECT_LT(v, 1.0f);
        EXPECT_GT(v, 0.999f) << "the top of the range maps to the largest value below 1";
    }
}

TEST(EngineRandomValue, BelowTheTopItIsTheEngineDrawAndStaysInTheUnitInterval) {
    EngineRandom r;
    for (int i = 0; i < 3000; ++i) {
        // Seeding twice with the same number makes both calls see the same draw. Equality is
        // skipped when that draw is exactly 1, the one value that has to be changed.
        engine::random::InitState(uint64_t(i) * 7919u + 1u);
        const float engineDraw = engine::random::Value();
        engine::random::InitState(uint64_t(i) * 7919u + 1u);
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        if (engineDraw < 1.0f) {
            ASSERT_EQ(v, engineDraw) << "one draw of the shared stream, unchanged";
        }
    }
}

}  // namespace
