#include "lib/random/random.h"

#include <chrono>

#include "engine/core/random.h"

namespace TesselLib::Random {

SystemRandom::SystemRandom()
    : random(std::random_device{}() ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())) {
}

SystemRandom::SystemRandom(int seed) : random(uint64_t(uint32_t(seed))) {}

double SystemRandom::NextDouble() {
    return double(random() >> 11) * (1.0 / 9007199254740992.0);
}

int SystemRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    int64_t span = int64_t(maxExclusive) - int64_t(minInclusive);
    return int(int64_t(minInclusive) + int64_t(NextDouble() * double(span)));
}

float SystemRandom::Range(float min, float max) {
    float diff = max - min;  // single precision, as callers of the old generator expect
    return float(double(min) + NextDouble() * double(diff));
}

float SystemRandom::Value() {
    // Rounding to float can turn a value just below 1 into 1; keep the interval half-open.
    float v = float(NextDouble());
    return v < 1.0f ? v : 0.99999994f;
}

EngineRandom EngineRandom::Instance;

int EngineRandom::Range(int minInclusive, int maxExclusive) {
    return engine::random::Range(minInclusive, maxExclusive);
}
float EngineRandom::Range(float min, float max) {
    return engine::random::Range(min, max);
}
float EngineRandom::Value() {
    // The engine's unit draw includes 1; the interface does not.
    const float v = engine::random::Value();
    return v < 1.0f ? v : 0.99999994f;
}

}  // namespace TesselLib::Random
