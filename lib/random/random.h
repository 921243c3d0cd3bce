// Random sources: a seedable generator owned by its instance, and a view of the engine's global one.
#pragma once

#include <cstdint>
#include <random>

namespace TesselLib::Random {

class IRandom {
  public:
    virtual ~IRandom() = default;
    // minInclusive <= r < maxExclusive; equal bounds give minInclusive.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    virtual float Range(float min, float max) = 0;
    // In [0, 1).
    virtual float Value() = 0;
};

class SystemRandom final : public IRandom {
  public:
    SystemRandom();  // seeded from the clock and the system's entropy
    explicit SystemRandom(int seed);

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float min, float max) override;
    float Value() override;

  private:
    double NextDouble();  // in [0, 1)
    std::mt19937_64 random;
};

class EngineRandom final : public IRandom {
  public:
    EngineRandom() = default;
    static EngineRandom Instance;

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float min, float max) override;
    float Value() override;
};

}  // namespace TesselLib::Random
