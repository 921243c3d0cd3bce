/*
 * Checks how the audio module moves its sources through time and how it finds its clips. Without a
 * device, engine frames or direct Advance calls turn elapsed seconds into samples, and playing
 * sources move forward by that count. With a device, SDL's audio thread pulls the samples instead,
 * so those checks wait on counters rather than on frames. The clip tests write JSON definitions to
 * a temporary folder and load them by name.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "audio_test_util.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/platform/drivers.h"

namespace {

using audiotest::Rig;
using engine::Audio;
using engine::AudioSource;

struct AdvanceCase {
    int rate;
    double step;
    int calls;
    int64_t samples;
};

class AudioAdvanceTest : public ::testing::TestWithParam<AdvanceCase> {};

// The source's position and the module's count must agree, since one playing source is mixed for
// the whole run. The clip lasts four seconds and the longest row two, so the end of the clip is
// not reached.
TEST_P(AudioAdvanceTest, MovesSourcesBySecondsTimesRate) {
    const AdvanceCase& c = GetParam();
    Rig rig({.sampleRate = c.rate});
    AudioSource& source = rig.AddSource(audiotest::RampClip(c.rate * 4, c.rate));
    source.Play();
    for (int i = 0; i < c.calls; ++i) rig.audio.Advance(c.step);
    EXPECT_EQ(source.TimeSamples(), c.samples);
    EXPECT_EQ(rig.audio.MixedSamples(), c.samples);
}

// The rows guard the rounding. Two steps of half a sample must make 1, so the fraction left by a
// call is carried to the next rather than dropped, and a negative step moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioAdvanceTest,
    ::testing::Values(AdvanceCase{44100, 0.5, 1, 22050}, AdvanceCase{44100, 1.0 / 60, 60, 44100},
                      AdvanceCase{44100, 0.01, 100, 44100}, AdvanceCase{44100, 0.1, 7, 30870},
                      AdvanceCase{48000, 1.0 / 60, 120, 96000}, AdvanceCase{44100, 0.5 / 44100, 2, 1},
                      AdvanceCase{44100, -1.0, 3, 0}, AdvanceCase{22050, 1.0 / 30, 45, 33075}));

TEST(AudioClock, HeadlessSourceAdvancesWithTheFrames) {
    Rig rig;
    AudioSource& source = rig.AddSource(audiotest::SineClip(441.0, 0.5f, 44100 * 2));
    source.Play();
    EXPECT_EQ(audiotest::Rms(rig.Output(source, 1024)), 0.0);  // nothing played yet
    // At 44100 Hz each headless frame is 735 samples, so 60 frames are one second.
    engine::RunHeadless(rig.engine, 60);
    EXPECT_EQ(source.TimeSamples(), 44100);
    EXPECT_NEAR(source.Time(), 1.0, 1e-9);
    EXPECT_GT(audiotest::Rms(rig.Output(source, 1024)), 0.3);

    source.Stop();
    engine::RunHeadless(rig.engine, 2);  // 1470 samples of silence, more than the 1024 read
    EXPECT_EQ(audiotest::Rms(rig.Output(source, 1024)), 0.0);
    EXPECT_EQ(source.TimeSamples(), 0);
}

TEST(AudioClock, LoopWrapsAsFramesGoBy) {
    Rig rig;
    const auto clip = audiotest::RampClip(30000);
    AudioSource& source = rig.AddSource(clip, true);
    source.Play();
    engine::RunHeadless(rig.engine, 60);  // 44100 samples of a 30000-sample loop
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 14100);
    const std::vector<float> out = rig.Output(source, 200);
    // The last 200 samples heard end just before position 14100, so they are clip samples 13900 to
    // 14099.
    for (int i = 0; i < 200; ++i) ASSERT_FLOAT_EQ(out[i], clip->Samples()[14100 - 200 + i]) << i;
}

TEST(AudioClock, SoundGoesOnWhileGameTimeStandsStill) {
    Rig rig;
    AudioSource& source = rig.AddSource(audiotest::RampClip(44100));
    source.Play();
    // A time scale of zero stops game time only; 30 frames still give 30 * 735 = 22050 samples.
    rig.engine.GetTime().timeScale = 0.0f;
    engine::RunHeadless(rig.engine, 30);
    EXPECT_EQ(source.TimeSamples(), 22050);
}

TEST(AudioClock, PausedModuleHoldsEverySource) {
    Rig rig;
    AudioSource& source = rig.AddSource(audiotest::RampClip(44100));
    source.Play();
    // Frames that pass while paused must be discarded rather than saved up: after resuming, 30
    // more frames give 22050 and not 44100.
    rig.audio.SetPaused(true);
    engine::RunHeadless(rig.engine, 30);
    EXPECT_EQ(source.TimeSamples(), 0);
    rig.audio.SetPaused(false);
    engine::RunHeadless(rig.engine, 30);
    EXPECT_EQ(source.TimeSamples(), 22050);
}

TEST(AudioModule, WithoutADeviceNothingIsOpened) {
    // SDL audio may already be initialised in this process, so the check is that the module
    // changes nothing, not that audio is off.
    const bool before = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    {
        Audio audio;
        EXPECT_FALSE(audio.HasDevice());
        EXPECT_EQ(audio.OutputSampleRate(), 44100);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, before);
    }
    EXPECT_EQ(Audio({.sampleRate = 48000}).OutputSampleRate(), 48000);
    EXPECT_THROW(Audio({.sampleRate = 0}), std::invalid_argument);
    EXPECT_THROW(Audio({.sampleRate = 1000000}), std::invalid_argument);
}

// Polls done every millisecond for up to two seconds and returns false on timeout. The device runs
// on another thread, so a fixed sleep would be either slow or flaky.
bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// With the dummy driver a device opens and its callback runs on SDL's thread. Sources coming and going
// while it runs must never be reached after they are gone; pausing must stop the pulls. On a machine
// where no device opens at all the module must say so and mix by the clock instead.
TEST(AudioModule, DeviceMixesOnItsThreadOrFallsBackToTheClock) {
    std::vector<std::string> errors;
    const int listener =
        engine::log::AddListener([&](engine::log::Level level, std::string_view, std::string_view m) {
            if (level == engine::log::Level::Error) errors.emplace_back(m);
        });
    {
        // The inner scope ends the rig, and with it the module, while the listener is still
        // attached.
        Rig rig({.openDevice = true, .deviceBufferFrames = 256});
        if (!rig.audio.HasDevice()) {
            EXPECT_FALSE(errors.empty());
            AudioSource& source = rig.AddSource(audiotest::RampClip(44100));
            source.Play();
            engine::RunHeadless(rig.engine, 6);
            EXPECT_EQ(source.TimeSamples(), 6 * 735);
        } else {
            const auto clip = audiotest::SineClip(440.0, 0.5f, 4410);
            // Each round adds a looping source, gives the audio thread time to pull from it, then
            // destroys it and runs a frame, so removal keeps meeting a live callback.
            for (int i = 0; i < 20; ++i) {
                AudioSource& source = rig.AddSource(clip, true);
                source.Play();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                rig.engine.Destroy(&source.GetObject());
                rig.engine.Frame(0.001f);
            }
            EXPECT_EQ(rig.audio.SourceCount(), 0);

            AudioSource& source = rig.AddSource(clip, true);
            source.Play();
            ASSERT_TRUE(WaitFor([&] { return source.TimeSamples() > 0; }))
                << "the device never pulled samples";
            rig.engine.Frame(1.0f);  // the device keeps its own time: a long frame moves nothing
            EXPECT_LT(rig.audio.MixedSamples(), 44100);

            rig.audio.SetPaused(true);
            // Read after SetPaused has returned, so a pull still counting samples past that point
            // would break the equality below. The 30 ms wait spans several 256-frame buffers.
            const int64_t held = rig.audio.MixedSamples();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_EQ(rig.audio.MixedSamples(), held);
            rig.audio.SetPaused(false);
            EXPECT_TRUE(WaitFor([&] { return rig.audio.MixedSamples() > held; }));

            SDL_Event focusLost{};
            focusLost.type = SDL_WINDOWEVENT;
            focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            rig.audio.OnSdlEvent(focusLost);
            EXPECT_TRUE(rig.audio.InBackground());
            const int64_t away = rig.audio.MixedSamples();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_EQ(rig.audio.MixedSamples(), away);
            SDL_Event focusGained = focusLost;
            focusGained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            rig.audio.OnSdlEvent(focusGained);
            EXPECT_FALSE(rig.audio.InBackground());
            EXPECT_TRUE(WaitFor([&] { return rig.audio.MixedSamples() > away; }));
        }
    }
    engine::log::RemoveListener(listener);
}

// Gives each test its own temporary folder; Write puts name.json there, the file LoadClip looks
// for when asked for name.
class AudioClipLoading : public ::testing::Test {
  protected:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_.File(name + ".json")) << text;
    }

    audiotest::TempDir dir_;
};

// 0.1 seconds at 48000 Hz make 4800 samples. A second load returns the same pointer; after
// UnloadClips the name is built again. The local a still holds the first clip, so the new one
// cannot reuse its address and the inequality is reliable.
TEST_F(AudioClipLoading, BuildsAtTheOutputRateOnceAndShares) {
    Write("beep", audiotest::ToneDefinition("A4", 0.1).dump());
    Audio audio({.sampleRate = 48000, .clipDirectory = dir_.Path().string()});
    const auto a = audio.LoadClip("beep");
    EXPECT_EQ(a->SampleRate(), 48000);
    EXPECT_EQ(a->SampleCount(), 4800);
    EXPECT_EQ(a->Name(), "beep");
    EXPECT_EQ(audio.LoadClip("beep"), a);
    audio.UnloadClips();
    EXPECT_NE(audio.LoadClip("beep"), a);
}

TEST_F(AudioClipLoading, BadOrMissingDefinitionNamesTheFile) {
    Write("typo", R"({"tempo": 120, "instruments": {}, "tracks": [{"instrument": "lead", "notes": []}]})");
    Audio audio({.clipDirectory = dir_.Path().string()});
    // The error text must carry the file name and, for a bad definition, the path to the field:
    // typo's track asks for instrument lead while instruments is empty.
    for (const auto& [name, what] :
         {std::pair{"typo", "typo.json: tracks[0].instrument: no instrument named"},
          std::pair{"absent", "absent.json: cannot open"}}) {
        try {
            audio.LoadClip(name);
            FAIL() << name;
        } catch (const engine::AudioDefinitionError& e) {
            EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
        }
    }
}

}  // namespace
