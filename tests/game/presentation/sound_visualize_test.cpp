// The sound meter on sources playing signals of known loudness and pitch.
#include "game/presentation/sound_visualize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "sound_battle_run.h"
#include "support/frame_steps.h"

namespace {

using game::SoundVisualize;

std::shared_ptr<const engine::AudioClip> Sine(double hz, float amplitude, int rate) {
    std::vector<float> s(static_cast<size_t>(rate));  // one second, looped
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * float(std::sin(2.0 * M_PI * hz * double(i) / rate));
    return std::make_shared<const engine::AudioClip>("sine", rate, std::move(s));
}

struct Meter {
    explicit Meter(int rate = engine::kDefaultSampleRate) {
        engine::AudioSettings settings;
        settings.sampleRate = rate;
        e.AddModule<engine::Audio>(settings);
        engine::Object& o = e.CreateObject("Speaker");
        source = &o.AddComponentWith<engine::AudioSource>([](engine::AudioSource& s) {
            s.SetPlayOnAwake(false);
            s.SetLoop(true);
        });
        meter = &o.AddComponent<SoundVisualize>();
    }
    void Play(std::shared_ptr<const engine::AudioClip> clip) {
        source->SetClip(std::move(clip));
        source->Play();
        // Enough frames for the source's latest 2048 samples to be all signal.
        testing_support::RunFrames(e, 10);
    }
    engine::Engine e;
    engine::AudioSource* source = nullptr;
    SoundVisualize* meter = nullptr;
};

struct ToneCase {
    double hz;
    float amplitude;
    int rate;
};

class SoundVisualizeToneTest : public ::testing::TestWithParam<ToneCase> {};

// A sine of amplitude A has an RMS of A / sqrt(2), so 20 log10(A / sqrt(2) / 0.1) dB; its pitch is
// its frequency, exactly on a bin centre and within a few hertz between bins (a bin is rate / 2048).
TEST_P(SoundVisualizeToneTest, ReadsTheLoudnessAndPitchOfASine) {
    const ToneCase c = GetParam();
    Meter m(c.rate);
    m.Play(Sine(c.hz, c.amplitude, c.rate));
    const double rms = c.amplitude / std::sqrt(2.0);
    // 1024 samples hold a whole number of periods only for bin-centred tones.
    EXPECT_NEAR(m.meter->rmsValue, rms, rms * 0.02);
    EXPECT_NEAR(m.meter->dbValue, 20.0 * std::log10(rms / 0.1), 0.2);
    const double bin = double(c.rate) / 2048.0;
    const double offBin = std::fabs(c.hz / bin - std::round(c.hz / bin));
    if (offBin < 1e-9) {
        EXPECT_NEAR(m.meter->pitchValue, c.hz, 1e-3 * c.hz);
    } else {
        EXPECT_NEAR(m.meter->pitchValue, c.hz, 3.0);
        // Closer than the bin of the peak alone.
        EXPECT_LT(std::fabs(m.meter->pitchValue - c.hz), offBin * bin);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SoundVisualizeToneTest,
                         ::testing::Values(ToneCase{40 * 44100.0 / 2048, 0.5f, 44100},   // 861.3 Hz, on a bin
                                           ToneCase{100 * 44100.0 / 2048, 0.1f, 44100},  // 2153 Hz, on a bin
                                           ToneCase{440.0, 0.5f, 44100}, ToneCase{1000.0, 0.25f, 44100},
                                           ToneCase{3000.0, 0.8f, 44100}, ToneCase{250.0, 0.5f, 8000}));

TEST(SoundVisualize, SilenceReadsNoLoudnessAndNoPitch) {
    Meter m;
    testing_support::RunFrames(m.e, 3);
    EXPECT_EQ(m.meter->rmsValue, 0.0f);
    EXPECT_EQ(m.meter->dbValue, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(m.meter->pitchValue, 0.0f);
}

// The meter skips frames in which nothing was mixed, so it must still follow the sound the moment
// the mixer writes again: a tone that stops reads as silence once enough silence is mixed.
TEST(SoundVisualize, FollowsTheSoundFrameByFrameAfterFramesWithNothingMixed) {
    Meter m;
    m.Play(Sine(1000.0, 0.5f, engine::kDefaultSampleRate));
    const float loud = m.meter->rmsValue;
    ASSERT_GT(loud, 0.3f);
    m.source->Stop();
    testing_support::RunFrames(m.e, 10);
    EXPECT_EQ(m.meter->rmsValue, 0.0f) << "the latest 1024 samples are silence";
    EXPECT_EQ(m.meter->pitchValue, 0.0f);
    m.source->Play();
    testing_support::RunFrames(m.e, 10);
    EXPECT_NEAR(m.meter->rmsValue, loud, loud * 0.02);
}

TEST(SoundVisualize, WithoutASourceOnItsObjectItMeasuresNothing) {
    engine::Engine e;
    e.AddModule<engine::Audio>();
    auto& meter = e.CreateObject("Alone").AddComponent<SoundVisualize>();
    meter.rmsValue = 0.5f;
    testing_support::RunFrames(e, 3);
    EXPECT_EQ(meter.rmsValue, 0.5f);
}

TEST(SoundVisualize, PeakIsTheFirstLargestPositiveBinAndTheEndsAreNotRefined) {
    struct {
        std::vector<float> spectrum;
        int peak;
        float refined;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0, 0.0f},
        {{-1.0f, -2.0f, -0.5f, -3.0f}, 0, 0.0f},
        {{0.0f, 1.0f, 2.0f, 2.0f, 1.0f}, 2, 2.0f + 0.5f * (1.0f - 0.25f)},
        {{0.0f, 0.5f, 1.0f, 0.5f, 0.0f}, 2, 2.0f},
        {{3.0f, 1.0f, 0.0f}, 0, 0.0f},
        {{0.0f, 1.0f, 3.0f}, 2, 2.0f},
        {{0.0f, 1.0f, 2.0f, 1.0f}, 2, 2.0f},
        {{0.0f, 0.0f, 1.0f, 0.0f, 0.0f}, 2, 2.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoundVisualize::PeakIndex(c.spectrum), c.peak);
        EXPECT_FLOAT_EQ(SoundVisualize::RefinedPeak(c.spectrum, c.peak), c.refined);
    }
}

// On the battle scene the meter hears the main theme.
TEST(SoundVisualize, TheBattleSceneMetersItsMusic) {
    sound_test::SoundBattleRun r(0);
    r.Frames(120);
    const engine::Object* music = r.e.FindObject("Music");
    ASSERT_NE(music, nullptr);
    const SoundVisualize* meter = music->GetComponent<SoundVisualize>();
    ASSERT_NE(meter, nullptr);
    EXPECT_GT(meter->rmsValue, 0.01f);
    EXPECT_TRUE(std::isfinite(meter->dbValue));
    EXPECT_GT(meter->pitchValue, 20.0f);
    EXPECT_LT(meter->pitchValue, float(sound_test::kTestRate) / 2.0f);
}

}  // namespace
