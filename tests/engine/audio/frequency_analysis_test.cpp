#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "audio_test_util.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/fft.h"
#include "engine/audio/note.h"
#include "engine/audio/synth.h"

namespace {

TEST(Fft, MatchesDirectTransform) {
    for (int n : {1, 2, 8, 64, 512}) {
        std::mt19937 rng(1234 + n);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        std::vector<std::complex<float>> data(n);
        for (auto& v : data) v = {dist(rng), dist(rng)};
        std::vector<std::complex<float>> fast = data;
        engine::Fft(fast);
        for (int k = 0; k < n; ++k) {
            std::complex<double> sum;
            for (int t = 0; t < n; ++t) {
                sum += std::complex<double>(data[t]) * std::polar(1.0, -2.0 * M_PI * k * t / n);
            }
            ASSERT_NEAR(fast[k].real(), sum.real(), 1e-3) << "n=" << n << " k=" << k;
            ASSERT_NEAR(fast[k].imag(), sum.imag(), 1e-3) << "n=" << n << " k=" << k;
        }
    }
}

TEST(Fft, RejectsSizesThatAreNotPowersOfTwo) {
    std::vector<std::complex<float>> data(12);
    EXPECT_THROW(engine::Fft(data), std::invalid_argument);
}

TEST(Windows, BlackmanHarrisHasItsFourTermShape) {
    using engine::FftWindow;
    EXPECT_NEAR(engine::WindowValue(FftWindow::BlackmanHarris, 0, 1024), 0.00006f,
                1e-5);                                                                   // a0 - a1 + a2 - a3
    EXPECT_NEAR(engine::WindowValue(FftWindow::BlackmanHarris, 512, 1024), 1.0f, 1e-5);  // a0 + a1 + a2 + a3
    EXPECT_NEAR(engine::WindowValue(FftWindow::BlackmanHarris, 256, 1024), 0.21747f, 1e-5);  // a0 - a2
    EXPECT_NEAR(engine::WindowValue(FftWindow::BlackmanHarris, 256, 1024),
                engine::WindowValue(FftWindow::BlackmanHarris, 768, 1024), 1e-6);
    EXPECT_NEAR(engine::WindowValue(FftWindow::Hann, 256, 1024), 0.5f, 1e-6);
    EXPECT_EQ(engine::WindowValue(FftWindow::Rectangular, 3, 1024), 1.0f);
}

// Between two bins a rectangular window smears a tone across the whole spectrum; Blackman-Harris keeps
// the far bins near silence. This is what the window is for.
TEST(Windows, BlackmanHarrisKeepsLeakageFarFromTheTone) {
    constexpr int n = 2048;
    std::vector<float> tone(n);
    for (int i = 0; i < n; ++i) tone[i] = static_cast<float>(std::sin(2.0 * M_PI * 100.5 * i / n));
    std::vector<float> windowed(n / 2), plain(n / 2);
    engine::MagnitudeSpectrum(tone, windowed, engine::FftWindow::BlackmanHarris);
    engine::MagnitudeSpectrum(tone, plain, engine::FftWindow::Rectangular);
    EXPECT_GT(windowed[100], 0.85f);
    EXPECT_LT(windowed[200], 1e-5f);
    EXPECT_GT(plain[200], 1e-3f);
}

struct ToneCase {
    const char* pitch;
    int bins;
};

class SpectrumPeakTest : public ::testing::TestWithParam<ToneCase> {};

// A synthesised tone played through a source must peak in the bin holding its frequency, at about its
// amplitude, with the window keeping leakage far from the peak small.
TEST_P(SpectrumPeakTest, PeakSitsInTheBinOfTheFrequency) {
    const ToneCase& c = GetParam();
    constexpr float kAmplitude = 0.5f;
    audiotest::Rig rig;
    auto clip = std::make_shared<const engine::AudioClip>(engine::SynthesizeClip(
        audiotest::ToneDefinition(c.pitch, 2.0, kAmplitude), rig.audio.OutputSampleRate()));
    engine::AudioSource& source = rig.AddSource(clip);
    source.Play();
    rig.audio.Advance(0.5);

    std::vector<float> spectrum(c.bins);
    source.GetSpectrumData(spectrum.data(), c.bins, 0, engine::FftWindow::BlackmanHarris);
    const double hz = engine::MidiToFrequency(*engine::ParseNoteName(c.pitch));
    const double binWidth = static_cast<double>(rig.audio.OutputSampleRate()) / (2 * c.bins);
    const int expected = static_cast<int>(std::lround(hz / binWidth));
    const int peak = static_cast<int>(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
    EXPECT_EQ(peak, expected) << c.pitch << " at " << hz << " Hz, bins of " << binWidth << " Hz";
    // Worst-case scalloping of this window is under 1 dB.
    EXPECT_GT(spectrum[peak], 0.88f * kAmplitude);
    EXPECT_LT(spectrum[peak], 1.01f * kAmplitude);
    for (int k = 0; k < c.bins; ++k) {
        if (std::abs(k - expected) > 5) {
            ASSERT_LT(spectrum[k], 1e-3f * kAmplitude) << "bin " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SpectrumPeakTest,
                         ::testing::Values(ToneCase{"A4", 1024}, ToneCase{"C4", 4096}, ToneCase{"A6", 256},
                                           ToneCase{"A7", 64}, ToneCase{"F#5", 2048}, ToneCase{"E7", 8192},
                                           ToneCase{"G2", 8192}));

TEST(SpectrumData, RejectsBadBinCountsAndChannels) {
    audiotest::Rig rig;
    engine::AudioSource& source = rig.AddSource();
    std::vector<float> out(20000);
    for (int n : {0, -4, 3, 32, 1000, engine::AudioSource::kMaxSpectrumBins * 2}) {
        EXPECT_THROW(source.GetSpectrumData(out.data(), n), std::invalid_argument) << n;
    }
    EXPECT_THROW(source.GetSpectrumData(out.data(), 1024, -1), std::invalid_argument);
    EXPECT_NO_THROW(source.GetSpectrumData(out.data(), 64));
    EXPECT_NO_THROW(source.GetSpectrumData(out.data(), engine::AudioSource::kMaxSpectrumBins));
}

// A silent source (nothing played yet) reads an all-zero spectrum rather than noise or NaN.
TEST(SpectrumData, SilenceReadsZero) {
    audiotest::Rig rig;
    engine::AudioSource& source = rig.AddSource();
    rig.audio.Advance(0.1);
    std::vector<float> out(1024, -1.0f);
    source.GetSpectrumData(out.data(), 1024);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

}  // namespace

// A meter reads every frame, at whatever size it likes; each read is a fresh transform of the latest
// output, whatever was read before.
TEST(SpectrumData, RepeatedReadsOfChangingSizesAndWindowsMatchAFreshTransform) {
    audiotest::Rig rig;
    engine::AudioSource& source = rig.AddSource(audiotest::SineClip(1000.0, 0.5f, 44100), true);
    source.Play();
    using engine::FftWindow;
    const std::pair<int, FftWindow> reads[] = {{1024, FftWindow::BlackmanHarris}, {256, FftWindow::BlackmanHarris},
                                               {4096, FftWindow::Hann},           {4096, FftWindow::Rectangular},
                                               {1024, FftWindow::BlackmanHarris}, {1024, FftWindow::BlackmanHarris}};
    for (const auto& [n, window] : reads) {
        rig.audio.Advance(0.05);
        std::vector<float> recent(2 * n), expected(n), got(n, -1.0f);
        source.GetOutputData(recent.data(), 2 * n);
        engine::MagnitudeSpectrum(recent, expected, window);
        source.GetSpectrumData(got.data(), n, 0, window);
        for (int k = 0; k < n; ++k) ASSERT_NEAR(got[k], expected[k], 1e-6) << "size " << n << " bin " << k;
    }
}

// A meter reads every frame; between mixes the history is the same, so a read may give the last
// spectrum again, but never once the mixer has written anything since, silence included.
TEST(SpectrumData, AReadAfterTheMixerWroteAgainIsANewTransformEvenOfSilence) {
    audiotest::Rig rig;
    engine::AudioSource& source = rig.AddSource(audiotest::SineClip(1000.0, 0.5f, 44100), true);
    source.Play();
    rig.audio.Advance(0.1);
    constexpr int n = 1024;
    std::vector<float> loud(n), again(n, -1.0f);
    source.GetSpectrumData(loud.data(), n);
    source.GetSpectrumData(again.data(), n);
    EXPECT_EQ(loud, again) << "nothing was mixed between the two reads";

    source.Stop();
    rig.audio.Advance(0.1);  // the stopped source adds zeros to its history
    std::vector<float> recent(2 * n), expected(n), got(n, -1.0f);
    source.GetOutputData(recent.data(), 2 * n);
    engine::MagnitudeSpectrum(recent, expected, engine::FftWindow::BlackmanHarris);
    source.GetSpectrumData(got.data(), n);
    for (int k = 0; k < n; ++k) ASSERT_NEAR(got[k], expected[k], 1e-6) << "bin " << k;
    EXPECT_LT(*std::max_element(got.begin(), got.end()), 0.5f * *std::max_element(loud.begin(), loud.end()))
        << "the silence is heard, not the sine read before it";
}
