// A piece of sound held in memory: mono float samples at a fixed rate.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

constexpr int kDefaultSampleRate = 44100;

class AudioClip {
  public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int SampleRate() const { return sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }
    int SampleCount() const { return static_cast<int>(samples_.size()); }
    // In seconds at the clip's own rate: 22050 samples at 44100 Hz last 0.5. A rate of zero or
    // below gives 0 instead of a division by zero.
    double Length() const {
        return sampleRate_ > 0 ? static_cast<double>(samples_.size()) / sampleRate_ : 0.0;
    }

  private:
    std::string name_;
    // A default-made clip is empty yet has a usable rate, so code that divides by it, such as
    // AudioSource::Time, stays finite.
    int sampleRate_ = kDefaultSampleRate;
    std::vector<float> samples_;
};

}  // namespace engine
