// Measures the audio source on its own object every frame: the loudness of its latest output (RMS,
// and in dB against an RMS of 0.1) and the pitch of its strongest frequency, refined between bins.
// Silence reads an RMS of 0 and a dB value of minus infinity.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundVisualize : public engine::Component {
  public:
    static constexpr int SAMPLE_SIZE = 1024;
    static constexpr float kDbReference = 0.1f;

    float rmsValue = 0.0f;
    float dbValue = 0.0f;
    float pitchValue = 0.0f;

    // The measures on given data: samples of any length; a spectrum of SAMPLE_SIZE bins spanning 0
    // to half the sample rate.
    static float RmsOf(std::span<const float> samples);
    static float DbOf(float rms);
    // The index of the largest positive value (the first of equals; 0 when none is positive).
    static int PeakIndex(std::span<const float> spectrum);
    // The peak moved towards its stronger neighbour; the first and last bins stay as they are.
    static float RefinedPeak(std::span<const float> spectrum, int index);
    static float PitchOf(std::span<const float> spectrum, float sampleRate);

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Weak<engine::AudioSource> source;
    std::vector<float> samples;
    std::vector<float> spectrum;
    float sampleRate = 0.0f;
    // The source's history measured last: an unchanged history (nothing mixed it since, as in a
    // headless run) measures the same, so it is not measured again.
    uint64_t measuredVersion = 0;
    bool measured = false;
};

}  // namespace game
