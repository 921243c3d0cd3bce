#include "engine/core/random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::random {
namespace {

// xoshiro128** seeded through splitmix64: small, fast and statistically sound for a game.
struct Generator {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};
    uint64_t seed = 0;
};

Generator& G() {
    static Generator g;
    return g;
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void InitState(uint64_t seed) {
    Generator& g = G();
    g.seed = seed;
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    g.s[0] = uint32_t(a);
    g.s[1] = uint32_t(a >> 32);
    g.s[2] = uint32_t(b);
    g.s[3] = uint32_t(b >> 32);
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
}

uint64_t Seed() {
    return G().seed;
}

uint32_t NextU32() {
    uint32_t* s = G().s;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    if (minInclusive > maxExclusive) std::swap(minInclusive, maxExclusive);
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Multiply-shift keeps the draw unbiased enough for spans far below 2^32.
    uint64_t r = (uint64_t(NextU32()) * span) >> 32;
    return int(int64_t(minInclusive) + int64_t(r));
}

float Value() {
    return float(double(NextU32()) / 4294967295.0);
}

float Range(float min, float max) {
    // Bounds of very different sizes round the span up in floats, which could carry a draw past
    // the far bound; the clamp only ever touches such a draw.
    const float r = min + (max - min) * Value();
    return min <= max ? std::clamp(r, min, max) : std::clamp(r, max, min);
}

Vec2 InsideUnitCircle() {
    // Rejection sampling keeps the distribution uniform; the loop ends after ~1.27 tries on average.
    for (;;) {
        float x = Value() * 2.0f - 1.0f;
        float y = Value() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

}  // namespace engine::random
