// The engine's one global random generator. Seed it and a run repeats exactly: the draws are
// computed by our own code (no standard distribution), so they are the same on every platform.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine::random {

void InitState(uint64_t seed);
uint64_t Seed();                                // the seed of the last InitState
int Range(int minInclusive, int maxExclusive);  // equal bounds give minInclusive; reversed bounds are swapped
float Range(float min, float max);              // both ends included
float Value();                                  // in [0, 1], both ends included
Vec2 InsideUnitCircle();                        // uniform over the disc of radius 1

// The raw generator, for the rare engine user that needs a full 32-bit draw.
uint32_t NextU32();

}  // namespace engine::random
