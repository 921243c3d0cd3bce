/*
 * Start finds the audio source on the same object, sizes the two buffers and fixes the sample
 * rate; Update then fills the buffers and derives the three public values from them. The static
 * functions hold the arithmetic and touch no state, so they work on any data given to them.
 * Without a source the values stay at 0.
 */
#include "game/presentation/sound_visualize.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/fft.h"
#include "engine/core/engine.h"

namespace game {

float SoundVisualize::RmsOf(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    double sum = 0.0;
    for (float v : values) sum += double(v) * double(v);
    return float(std::sqrt(sum / double(values.size())));
}

// An RMS of 0.1 gives 0 dB, 0.2 gives about 6 and 0.01 gives -20.
float SoundVisualize::DbOf(float rms) {
    return 20.0f * std::log10(rms / kDbReference);
}

int SoundVisualize::PeakIndex(std::span<const float> values) {
    int best = 0;
    float bestValue = 0.0f;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] > bestValue) {
            bestValue = values[i];
            best = int(i);
        }
    }
    return best;
}

// The shift is half the difference of the squared neighbour ratios: with 0.5, 1 and 0.8 around bin
// 10 it is 0.5 * (0.64 - 0.25), giving 10.195. The value at an inner index must not be 0, as it is
// the divisor; PeakIndex returns an index above 0 only for a positive value.
float SoundVisualize::RefinedPeak(std::span<const float> values, int index) {
    const int last = int(values.size()) - 1;
    if (index < 1 || index >= last) return float(index);
    const float at = values[size_t(index)];
    const float right = values[size_t(index + 1)] / at;
    const float left = values[size_t(index - 1)] / at;
    return float(index) + 0.5f * (right * right - left * left);
}

// Half the rate divided by the number of bins is the width of one bin: 23.4375 Hz for 48000 and
// 1024 bins, so a peak at 10.195 reads about 239 Hz.
float SoundVisualize::PitchOf(std::span<const float> values, float rate) {
    if (values.empty()) return 0.0f;
    return RefinedPeak(values, PeakIndex(values)) * (rate / 2.0f) / float(values.size());
}

void SoundVisualize::Start() {
    engine::AudioSource* own = GetComponent<engine::AudioSource>();
    source = engine::WeakOf(own);
    samples.assign(SAMPLE_SIZE, 0.0f);
    spectrum.assign(SAMPLE_SIZE, 0.0f);
    if (const engine::Audio* audio = GetEngine().GetModule<engine::Audio>())
        sampleRate = float(audio->OutputSampleRate());
    else
        sampleRate = float(own ? own->OutputSampleRate() : engine::kDefaultSampleRate);
}

void SoundVisualize::Update() {
    const engine::AudioSource* own = source.Get();
    if (!own) return;
    const uint64_t version = own->HistoryVersion();
    // The flag is needed for the first frame: a source whose version is still 0 would otherwise
    // match the initial measuredVersion and never be measured at that version.
    if (measured && version == measuredVersion) return;
    measured = true;
    measuredVersion = version;
    own->GetOutputData(samples.data(), SAMPLE_SIZE, 0);
    rmsValue = RmsOf(samples);
    dbValue = DbOf(rmsValue);
    own->GetSpectrumData(spectrum.data(), SAMPLE_SIZE, 0, engine::FftWindow::BlackmanHarris);
    pitchValue = PitchOf(spectrum, sampleRate);
}

}  // namespace game
