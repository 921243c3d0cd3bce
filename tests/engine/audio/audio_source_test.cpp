/*
 * Checks what an audio source adds to the mix and how its playback state changes. Tests give a
 * source a synthetic clip and move it by Mix, which hands back the samples, or by Advance and
 * headless frames, which only pass time. They then compare the mix, the source's recent output and
 * its position with values worked out from the clip. Ramp clips give each position its own value,
 * so a read at the wrong place shows up. The last tests enable, disable and destroy sources to
 * move them in and out of the module's list.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "audio_test_util.h"
#include "engine/audio/audio.h"
#include "engine/platform/drivers.h"

namespace {

using audiotest::Rig;
using engine::AudioSource;

// 15 frames of 735 samples give 11025, more than the 4400 read, so the window holds no silence
// from before Play. The tolerance shrinks with the amplitude to stay as strict for quiet tones.
TEST(AudioSourceOutput, SineRmsIsAmplitudeOverRootTwo) {
    for (float amplitude : {1.0f, 0.5f, 0.125f}) {
        Rig rig;
        AudioSource& source = rig.AddSource(audiotest::SineClip(441.0, amplitude, 44100));
        source.Play();
        engine::RunHeadless(rig.engine, 15);
        // 441 Hz repeats every 100 samples, so 4400 samples hold whole periods only.
        EXPECT_NEAR(audiotest::Rms(rig.Output(source, 4400)), amplitude / std::sqrt(2.0), 1e-4 * amplitude)
            << amplitude;
    }
}

TEST(AudioSourceOutput, VolumeScalesEverySample) {
    // set is the volume asked for and applied the one kept: values are clamped to 0..1 and NAN
    // becomes 0.
    struct {
        float set, applied;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f},  {0.2f, 0.2f}, {0.0f, 0.0f},
                 {1.5f, 1.0f}, {-0.3f, 0.0f}, {NAN, 0.0f}};
    const auto clip = audiotest::RampClip(512);
    for (const auto& c : cases) {
        Rig rig;
        AudioSource& source = rig.AddSource(clip);
        source.SetVolume(c.set);
        EXPECT_FLOAT_EQ(source.Volume(), c.applied);
        source.Play();
        std::vector<float> mix(512);
        ASSERT_TRUE(rig.audio.Mix(mix.data(), 512));
        const std::vector<float> out = rig.Output(source, 512);
        for (int i = 0; i < 512; ++i) {
            ASSERT_FLOAT_EQ(out[i], clip->Samples()[i] * c.applied) << "volume " << c.set << " sample " << i;
            ASSERT_FLOAT_EQ(mix[i], out[i]);
        }
    }
}

TEST(AudioSourceOutput, OnlyTheMostRecentSamplesOldestFirst) {
    Rig rig;
    const auto clip = audiotest::RampClip(30000);
    AudioSource& source = rig.AddSource(clip);
    source.Play();
    std::vector<float> mix(25000);
    rig.audio.Mix(mix.data(), 25000);
    // After 25000 samples the history ends just before clip position 25000, so its oldest entry is
    // sample 25000 - kHistorySamples.
    const std::vector<float> out = rig.Output(source, AudioSource::kHistorySamples);
    for (int i = 0; i < AudioSource::kHistorySamples; ++i) {
        ASSERT_FLOAT_EQ(out[i], clip->Samples()[25000 - AudioSource::kHistorySamples + i]) << i;
    }
    // Asking for one sample more than the history holds is refused with an exception, not padded
    // or cut short.
    std::vector<float> more(AudioSource::kHistorySamples + 1);
    EXPECT_THROW(source.GetOutputData(more.data(), AudioSource::kHistorySamples + 1), std::invalid_argument);
    EXPECT_THROW(source.GetOutputData(more.data(), 16, 2), std::invalid_argument);
    std::vector<float> right(512);
    source.GetOutputData(right.data(), 512, 1);  // mono: the right speaker hears the same
    EXPECT_EQ(right, rig.Output(source, 512));
}

TEST(AudioSourceOutput, SourcesSumInTheMixAndTheMasterVolumeScalesIt) {
    Rig rig;
    AudioSource& a = rig.AddSource(audiotest::RampClip(100));
    AudioSource& b = rig.AddSource(audiotest::SineClip(441.0, 0.25f, 100));
    a.SetVolume(0.5f);
    a.Play();
    b.Play();
    rig.audio.SetMasterVolume(0.5f);
    std::vector<float> mix(100);
    rig.audio.Mix(mix.data(), 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FLOAT_EQ(mix[i], 0.5f * (a.Clip()->Samples()[i] * 0.5f + b.Clip()->Samples()[i])) << i;
    }
}

// Three sources at 0.6 sum to 1.8, which must come out as 1, not wrap or pass through.
TEST(AudioSourceOutput, LoudMixIsClippedToFullScale) {
    Rig rig;
    for (int i = 0; i < 3; ++i) rig.AddSource(audiotest::ConstantClip(0.6f, 64)).Play();
    std::vector<float> mix(64);
    rig.audio.Mix(mix.data(), 64);
    for (float s : mix) ASSERT_FLOAT_EQ(s, 1.0f);
}

TEST(AudioSourcePlayback, LoopingWrapsAndOneShotStopsAtTheEnd) {
    for (bool loop : {true, false}) {
        Rig rig;
        const auto clip = audiotest::RampClip(1000);
        AudioSource& source = rig.AddSource(clip, loop);
        source.Play();
        std::vector<float> mix(1500);
        rig.audio.Mix(mix.data(), 1500);
        EXPECT_EQ(source.IsPlaying(), loop);
        // Looping leaves 1500 - 1000 = 500; a clip that ran out goes back to 0 and the rest of the
        // buffer is silence.
        EXPECT_EQ(source.TimeSamples(), loop ? 500 : 0);
        const std::vector<float> out = rig.Output(source, 1500);
        for (int i = 0; i < 1500; ++i) {
            const float expected = i < 1000 ? clip->Samples()[i] : (loop ? clip->Samples()[i - 1000] : 0.0f);
            ASSERT_FLOAT_EQ(out[i], expected) << (loop ? "loop" : "once") << " sample " << i;
        }
    }
}

// Walks one source through its states; 0.1 s is 4410 samples. The second Advance passes while
// paused and must not move it, so Play resumes at 4410 and the third Advance ends at 8820.
TEST(AudioSourcePlayback, PauseKeepsPositionStopRewindsPlayRestarts) {
    Rig rig;
    AudioSource& source = rig.AddSource(audiotest::RampClip(44100));
    source.Play();
    rig.audio.Advance(0.1);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    rig.audio.Advance(0.1);
    EXPECT_EQ(source.TimeSamples(), 4410);
    source.Play();
    rig.audio.Advance(0.1);
    EXPECT_EQ(source.TimeSamples(), 8820);
    EXPECT_NEAR(source.Time(), 0.2, 1e-9);
    source.Play();  // already playing: from the top
    EXPECT_EQ(source.TimeSamples(), 0);
    source.SetTime(0.5);
    EXPECT_EQ(source.TimeSamples(), 22050);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);
    // A position past the end is cut to the last sample, 44100 - 1, and a negative time to 0.
    source.SetTimeSamples(1 << 30);
    EXPECT_EQ(source.TimeSamples(), 44099);
    source.SetTime(-3.0);
    EXPECT_EQ(source.TimeSamples(), 0);
}

TEST(AudioSourcePlayback, PlayWithoutClipDoesNothing) {
    Rig rig;
    AudioSource& source = rig.AddSource();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // An empty clip counts as no clip: starting it would mean playing with no sample to read.
    source.SetClip(std::make_shared<const engine::AudioClip>());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSourcePlayback, NewClipStopsAndRewinds) {
    Rig rig;
    AudioSource& source = rig.AddSource(audiotest::RampClip(1000));
    source.Play();
    rig.audio.Advance(0.01);
    // The old position, 441, would also fit in the new clip, so the rewind is a rule and not a
    // result of clamping.
    source.SetClip(audiotest::RampClip(2000));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);
}

// TimeSamples counts samples of the clip, not of the output: half a second mixes 22050 output
// samples but moves a 22050 Hz clip by 11025. The second half reaches the end and stops it.
TEST(AudioSourcePlayback, ClipAtAnotherRateKeepsItsDuration) {
    Rig rig;                                                                 // 44100
    AudioSource& source = rig.AddSource(audiotest::RampClip(22050, 22050));  // one second
    source.Play();
    rig.audio.Advance(0.5);
    EXPECT_EQ(source.TimeSamples(), 11025);
    EXPECT_NEAR(source.Time(), 0.5, 1e-9);
    rig.audio.Advance(0.5);
    EXPECT_FALSE(source.IsPlaying());
}

// Pitch is clamped to 0.1..4, so 10 plays as 4 and 0 still creeps forward. At the top speed 1000
// output samples use 4000 of the clip's 8000, so the end stays out of reach.
TEST(AudioSourcePlayback, PitchStepsThroughTheClipFasterOrSlower) {
    struct {
        float pitch;
        float applied;
    } cases[] = {{2.0f, 2.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {10.0f, 4.0f}, {0.0f, 0.1f}};
    const auto clip = audiotest::RampClip(8000);
    for (const auto& c : cases) {
        Rig rig;
        AudioSource& source = rig.AddSource(clip);
        source.SetPitch(c.pitch);
        EXPECT_FLOAT_EQ(source.Pitch(), c.applied);
        source.Play();
        std::vector<float> mix(1000);
        rig.audio.Mix(mix.data(), 1000);
        EXPECT_EQ(source.TimeSamples(), static_cast<int64_t>(1000 * c.applied)) << c.pitch;
        // On a ramp, interpolated reads land on the ramp too.
        for (int i = 0; i < 1000; ++i) {
            // Output sample i is read at clip position i * pitch. At pitch 0.5 sample 5 falls at
            // 2.5, halfway between two ramp values, and must read 3.5 / 8000.
            const double at = i * static_cast<double>(c.applied);
            ASSERT_NEAR(mix[i], (at + 1) / 8000.0, 1e-5) << "pitch " << c.pitch << " sample " << i;
        }
    }
}

TEST(AudioSourceOneShot, LayersOnTheSourceAndEndsByItself) {
    Rig rig;
    const auto music = audiotest::ConstantClip(0.25f, 10000);
    AudioSource& source = rig.AddSource(music, true);
    source.SetVolume(0.5f);
    source.Play();
    // The source's volume scales the clip and the shot alike: 0.5 * (0.25 + 0.5 * 0.5) = 0.25 for
    // the first 300 samples, then 0.5 * 0.25 = 0.125.
    source.PlayOneShot(audiotest::ConstantClip(0.5f, 300), 0.5f);
    std::vector<float> mix(1000);
    rig.audio.Mix(mix.data(), 1000);
    const std::vector<float> out = rig.Output(source, 1000);
    for (int i = 0; i < 1000; ++i) {
        const float expected = 0.5f * (0.25f + (i < 300 ? 0.5f * 0.5f : 0.0f));
        ASSERT_FLOAT_EQ(out[i], expected) << i;
        ASSERT_FLOAT_EQ(mix[i], expected) << i;
    }
    EXPECT_EQ(source.TimeSamples(), 1000);  // the one-shot did not move the clip's position
}

TEST(AudioSourceOneShot, TooManyDropTheOldestAndStopEndsThem) {
    Rig rig;
    AudioSource& source = rig.AddSource();
    // The source has no clip of its own; shots sound without one. Three more than fit are started,
    // and the mix must hold kMaxOneShots times 0.1.
    for (int i = 0; i < AudioSource::kMaxOneShots + 3; ++i)
        source.PlayOneShot(audiotest::ConstantClip(0.1f, 500));
    std::vector<float> mix(100);
    rig.audio.Mix(mix.data(), 100);
    EXPECT_NEAR(mix[50], 0.1f * AudioSource::kMaxOneShots, 1e-5);
    source.Stop();
    rig.audio.Mix(mix.data(), 100);
    EXPECT_EQ(mix[50], 0.0f);
}

// Pops pitched up along a chain share one source: each shot keeps the pitch it was started with.
TEST(AudioSourceOneShot, EachShotSoundsAtItsOwnPitchTimesTheSources) {
    // The product of the two pitches is clamped as well: 2 * 4 = 8 gives 4, and 0.5 * 0.1 = 0.05
    // gives 0.1.
    struct {
        float sourcePitch, shotPitch, applied;
    } cases[] = {{1.0f, 2.0f, 2.0f}, {2.0f, 1.5f, 3.0f}, {1.0f, 0.5f, 0.5f}, {2.0f, 4.0f, 4.0f}, {0.5f, 0.1f, 0.1f}};
    const auto ramp = audiotest::RampClip(8000);
    for (const auto& c : cases) {
        Rig rig;
        AudioSource& source = rig.AddSource();
        source.SetPitch(c.sourcePitch);
        source.PlayOneShot(ramp, 1.0f, c.shotPitch);
        std::vector<float> mix(1000);
        rig.audio.Mix(mix.data(), 1000);
        for (int i = 0; i < 1000; ++i) {
            const double at = i * static_cast<double>(c.applied);
            ASSERT_NEAR(mix[i], (at + 1) / 8000.0, 1e-5) << "pitch " << c.shotPitch << " sample " << i;
        }
    }
}

TEST(AudioSourceOneShot, ALimitKeepsOnlyTheNewestShotsSounding) {
    Rig rig;
    AudioSource& source = rig.AddSource();
    source.SetMaxOneShots(3);
    EXPECT_EQ(source.MaxOneShots(), 3);
    for (int i = 0; i < 20; ++i) source.PlayOneShot(audiotest::ConstantClip(0.1f, 500));
    EXPECT_EQ(source.OneShotCount(), 3);
    std::vector<float> mix(100);
    rig.audio.Mix(mix.data(), 100);
    EXPECT_NEAR(mix[50], 0.3f, 1e-5);
    // Lowering the limit silences the oldest at once; the limit stays within 1..kMaxOneShots.
    source.SetMaxOneShots(0);
    // 0 is raised to 1, so a shot can still be heard, and two of the three are gone before the
    // next mix.
    EXPECT_EQ(source.MaxOneShots(), 1);
    EXPECT_EQ(source.OneShotCount(), 1);
    rig.audio.Mix(mix.data(), 100);
    EXPECT_NEAR(mix[50], 0.1f, 1e-5);
    source.SetMaxOneShots(99);
    EXPECT_EQ(source.MaxOneShots(), AudioSource::kMaxOneShots);
    // Finished shots leave by themselves.
    mix.resize(400);
    // The shot left has had 200 of its 500 samples mixed, so 300 remain and end within these 400.
    rig.audio.Mix(mix.data(), 400);
    EXPECT_EQ(source.OneShotCount(), 0);
}

// The component side: enabling, disabling and destruction move the source in and out of the mix.
TEST(AudioSourceComponent, PlayOnAwakeStartsItsClipWhenEnabled) {
    Rig rig;
    const auto clip = audiotest::RampClip(44100);
    engine::Object& o = rig.engine.CreateObject("music");
    // The clip is set in the setup callback, which runs before the source is enabled. Set
    // afterwards, it would come too late for play on awake.
    AudioSource& source = o.AddComponentWith<AudioSource>([&](AudioSource& s) { s.SetClip(clip); });
    EXPECT_TRUE(source.PlayOnAwake());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(rig.audio.SourceCount(), 1);

    AudioSource& quiet = rig.engine.CreateObject("quiet").AddComponentWith<AudioSource>([&](AudioSource& s) {
        s.SetClip(clip);
        s.SetPlayOnAwake(false);
    });
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_EQ(rig.audio.SourceCount(), 2);

    engine::RunHeadless(rig.engine, 6);
    o.SetActive(false);  // disabling stops and leaves the mix
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.InMix());
    EXPECT_EQ(rig.audio.SourceCount(), 1);
    o.SetActive(true);  // and enabling starts over
    EXPECT_TRUE(source.IsPlaying());
    // The 6 frames before the disabling moved it to 4410; enabling must start from 0 and not
    // resume.
    EXPECT_EQ(source.TimeSamples(), 0);
    EXPECT_EQ(rig.audio.SourceCount(), 2);
}

TEST(AudioSourceComponent, DestroyedSourceLeavesTheMix) {
    Rig rig;
    engine::Object& o = rig.engine.CreateObject("sfx");
    AudioSource& gone = o.AddComponent<AudioSource>();
    // The clip comes after the enabling here, so Play has to be called; looping keeps the source
    // sounding until it is destroyed.
    gone.SetClip(audiotest::RampClip(1000));
    gone.SetLoop(true);
    gone.Play();
    AudioSource& keep = rig.AddSource(audiotest::RampClip(44100));
    keep.Play();
    engine::RunHeadless(rig.engine, 1);
    rig.engine.Destroy(&o);
    engine::RunHeadless(rig.engine, 1);  // would touch freed memory if the source were still listed
    EXPECT_EQ(rig.audio.SourceCount(), 1);
    engine::RunHeadless(rig.engine, 1);
    // keep sits in the same mix and must have missed none of the three frames while the other
    // source was removed.
    EXPECT_EQ(keep.TimeSamples(), 3 * 735);
}

// This engine has no audio module. The source still takes the playing state, but nothing mixes it,
// so its position stays at 0 and it reports the default rate.
TEST(AudioSourceComponent, WithoutAnAudioModuleNothingAdvances) {
    engine::Engine e;
    AudioSource& source = e.CreateObject("lonely").AddComponentWith<AudioSource>(
        [](AudioSource& s) { s.SetClip(audiotest::RampClip(1000)); });
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(source.InMix());
    engine::RunHeadless(e, 5);
    EXPECT_EQ(source.TimeSamples(), 0);
    EXPECT_EQ(source.OutputSampleRate(), engine::kDefaultSampleRate);
}

}  // namespace
