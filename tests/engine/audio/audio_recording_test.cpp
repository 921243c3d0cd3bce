// Recording the final mix to a WAV file, as the speakers would get it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio_test_util.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "support/wav_reader.h"

namespace {

using audiotest::Rig;
constexpr float kFrame = 1.0f / 60.0f;

engine::AudioSettings AtRate(int rate) {
    engine::AudioSettings s;
    s.sampleRate = rate;
    return s;
}

// Records 60 frames between frames that must stay out, then compares the file with the source's
// own output. That output is taken before the master volume, hence the 0.5 in the final check. The
// rig ends before the file is read.
TEST(AudioRecording, TheFileHoldsEverySampleMixedWhileRecordingAfterTheMasterVolume) {
    audiotest::TempDir dir;
    const std::string path = dir.File("mix.wav");
    std::vector<float> recent;
    int64_t recorded = 0;
    {
        Rig rig(AtRate(8000));
        engine::AudioSource& tone = rig.AddSource(audiotest::SineClip(440.0, 0.8f, 8000, 8000), true);
        tone.Play();
        rig.audio.SetMasterVolume(0.5f);
        for (int i = 0; i < 6; ++i) rig.engine.Frame(kFrame);  // before the recording: not in it
        ASSERT_TRUE(rig.audio.StartRecording(path));
        EXPECT_TRUE(rig.audio.Recording());
        // A frame is 8000 / 60 = 133.33 samples; the fractions carry over, so 60 frames make 8000.
        for (int i = 0; i < 60; ++i) rig.engine.Frame(kFrame);
        recorded = rig.audio.RecordedSamples();
        // Read before the closing frame, which would push new samples into the history and shift
        // it against the file.
        recent = rig.Output(tone, int(recorded));
        ASSERT_TRUE(rig.audio.StopRecording());
        EXPECT_FALSE(rig.audio.Recording());
        rig.engine.Frame(kFrame);  // after it: not in it either
    }
    EXPECT_EQ(recorded, 8000);  // one second of frames at 8 kHz
    const testing_support::WavData wav = testing_support::ReadWav(path);
    ASSERT_TRUE(wav.ok) << wav.error;
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.sampleRate, 8000u);
    // 16-bit mono takes 2 bytes a sample: 16000 bytes of data, a RIFF size of 16036, which leaves
    // out the first 8 bytes of the 44-byte header, and a file of 16044.
    EXPECT_EQ(wav.dataSize, uint32_t(2 * recorded));
    EXPECT_EQ(wav.riffSize, 36 + wav.dataSize);
    EXPECT_EQ(wav.fileSize, 44 + size_t(wav.dataSize));
    ASSERT_EQ(wav.samples.size(), recent.size());
    for (size_t i = 0; i < recent.size(); ++i)
        ASSERT_NEAR(wav.samples[i], recent[i] * 0.5f, 1.5 / 32767.0) << i;
}

TEST(AudioRecording, AFileThatCannotBeCreatedIsRefusedAndNothingIsRecorded) {
    audiotest::TempDir dir;
    Rig rig(AtRate(8000));
    EXPECT_FALSE(rig.audio.StartRecording(dir.File("missing/folder/mix.wav")));
    EXPECT_FALSE(rig.audio.Recording());
    rig.audio.Advance(0.1);
    EXPECT_EQ(rig.audio.RecordedSamples(), 0);
    EXPECT_FALSE(rig.audio.StopRecording());
}

TEST(AudioRecording, ANewRecordingAndTheModulesEndEachFinishTheFileBefore) {
    audiotest::TempDir dir;
    {
        Rig rig(AtRate(8000));
        engine::AudioSource& tone = rig.AddSource(audiotest::ConstantClip(0.25f, 8000, 8000), true);
        tone.Play();
        ASSERT_TRUE(rig.audio.StartRecording(dir.File("first.wav")));
        rig.audio.Advance(0.25);
        // Starting again without a stop must finish first.wav: 0.25 s at 8000 Hz gives 2000
        // samples there, and the next 0.5 s gives 4000 in second.wav.
        ASSERT_TRUE(rig.audio.StartRecording(dir.File("second.wav")));
        rig.audio.Advance(0.5);
        // No stop: the module's end closes the second file.
    }
    const auto first = testing_support::ReadWav(dir.File("first.wav"));
    const auto second = testing_support::ReadWav(dir.File("second.wav"));
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(first.samples.size(), 2000u);
    EXPECT_EQ(second.samples.size(), 4000u);
    // A constant signal's RMS is its level, so 0.25 shows that the values arrived and not just the
    // right count.
    EXPECT_NEAR(testing_support::RmsOf(second.samples, 0, 4000), 0.25, 1e-3);
}

}  // namespace
