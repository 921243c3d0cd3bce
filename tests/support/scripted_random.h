// An IRandom that answers integer draws from a script and counts every draw, so selection code can
// be checked draw by draw.
#pragma once

#include <stdexcept>
#include <vector>

#include "lib/random/random.h"

namespace testing_support {

class ScriptedRandom final : public TesselLib::Random::IRandom {
  public:
    explicit ScriptedRandom(std::vector<int> answers = {}) : answers_(std::move(answers)) {}

    // Scripted answers are clamped into the asked range; once the script runs out, draws give min.
    int Range(int minInclusive, int maxExclusive) override {
        ++intDraws;
        int r = next_ < answers_.size() ? answers_[next_++] : minInclusive;
        if (maxExclusive <= minInclusive) return minInclusive;
        if (r < minInclusive) r = minInclusive;
        if (r >= maxExclusive) r = maxExclusive - 1;
        return r;
    }
    float Range(float, float) override { throw std::logic_error("float draw not expected"); }
    float Value() override { throw std::logic_error("unit draw not expected"); }

    int intDraws = 0;

  private:
    std::vector<int> answers_;
    size_t next_ = 0;
};

}  // namespace testing_support
