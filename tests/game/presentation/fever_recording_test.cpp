// A battle recorded as the speakers get it: around a fever the fever theme swells in, holds, and
// fades back, and the recording's loudness follows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "game/presentation/music_manager.h"
#include "sound_battle_run.h"
#include "support/wav_reader.h"

namespace {

using game::Turn;
using sound_test::kTestRate;
using sound_test::SoundBattleRun;

// How loud the fever theme is in each second of a recording: the recording projected on the fever
// theme as it was started at sample `start`. The main theme, the effects and the fever theme are
// unrelated signals, so the other sounds add little to the projection.
std::vector<double> FeverGainPerSecond(const std::vector<float>& rec, const engine::AudioClip& fever, size_t start) {
    std::vector<double> gains;
    const auto& f = fever.Samples();
    for (size_t from = 0; from + kTestRate <= rec.size(); from += kTestRate) {
        double dot = 0.0, energy = 0.0;
        for (size_t i = from; i < from + kTestRate; ++i) {
            if (i < start) continue;
            const double v = f[(i - start) % f.size()];
            dot += rec[i] * v;
            energy += v * v;
        }
        gains.push_back(energy > 0.0 ? dot / energy : 0.0);
    }
    return gains;
}

TEST(FeverRecording, TheFeverThemesEnergyRisesThenFallsInTheRecordedMix) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("chainpaw_fever_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "fever.wav").string();

    SoundBattleRun r(SoundBattleRun::FirstFeverStage());
    ASSERT_NE(r.audio, nullptr);
    ASSERT_TRUE(r.audio->StartRecording(path));
    ASSERT_GT(r.Until([] { return SoundBattleRun::Phase() == Turn::Player; }, 60 * 10), 0);
    r.Frames(150);  // the main theme alone, for comparison
    const game::MusicManager* music = game::MusicManager::Instance();
    ASSERT_NE(music, nullptr);
    const auto feverClip = music->feverMusicSource.Get()->Clip();
    ASSERT_NE(feverClip, nullptr);
    // The fever theme's first sample is the next one mixed.
    const size_t start = size_t(r.audio->RecordedSamples());
    r.PressFever();
    ASSERT_GT(r.Until([&] { return music->RunningFades() == 0; }, 60 * 30), 0);
    r.Frames(60 * 5);  // the main theme back on its own
    ASSERT_TRUE(r.audio->StopRecording());

    const testing_support::WavData wav = testing_support::ReadWav(path);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(wav.ok) << wav.error;
    ASSERT_EQ(wav.sampleRate, uint32_t(kTestRate));
    const double feverTime = SoundBattleRun::Model().GameConstants.FeverTime;
    const size_t seconds = wav.samples.size() / kTestRate;
    // When the fever theme started, and when its fade back began, in seconds of the recording.
    const double started = double(start) / kTestRate;
    const double back = started + feverTime + game::TurnManager::kFeverStartBlock;
    ASSERT_GT(double(seconds), back + 4.0);

    // The fever theme's part of each second: its gain times its own loudness there.
    const std::vector<double> gain = FeverGainPerSecond(wav.samples, *feverClip, start);
    std::vector<double> feverRms(seconds, 0.0);
    std::string table;
    for (size_t s = 0; s < seconds; ++s) {
        std::vector<float> own;
        for (size_t i = s * kTestRate; i < (s + 1) * kTestRate; ++i)
            own.push_back(i < start ? 0.0f : feverClip->Samples()[(i - start) % feverClip->Samples().size()]);
        feverRms[s] = std::fabs(gain[s]) * testing_support::RmsOf(own, 0, own.size());
        table += "second " + std::to_string(s) + ": mix rms " +
                 std::to_string(testing_support::RmsOf(wav.samples, s * kTestRate, kTestRate)) +
                 ", fever theme gain " + std::to_string(gain[s]) + ", fever theme rms " + std::to_string(feverRms[s]) + "\n";
    }
    SCOPED_TRACE(table);
    // Before the fever: none of it. Within its first second it comes to full, and stays there until the
    // fade back; during the second of the fade back it is on its way down from full to half; then it
    // has stopped.
    const size_t firstFull = size_t(std::floor(started)) + 2;
    const size_t lastFull = size_t(std::floor(back)) - 1;
    ASSERT_GT(lastFull, firstFull + 3);
    for (size_t s = 0; s < size_t(std::floor(started)); ++s) EXPECT_NEAR(gain[s], 0.0, 0.02) << "second " << s;
    for (size_t s = firstFull; s <= lastFull; ++s) EXPECT_NEAR(gain[s], 1.0, 0.05) << "second " << s;
    const size_t fadingBack = size_t(std::floor(back + 0.5));
    EXPECT_LT(gain[fadingBack], 0.9);
    EXPECT_GT(gain[fadingBack], 0.4);
    for (size_t s = size_t(std::floor(back + 1.0)) + 1; s < seconds; ++s)
        EXPECT_NEAR(gain[s], 0.0, 0.1) << "second " << s;

    // Its energy rises, then falls: the loudest of its seconds is between quiet ones.
    size_t loudest = 0;
    for (size_t s = 0; s < seconds; ++s)
        if (feverRms[s] > feverRms[loudest]) loudest = s;
    EXPECT_GE(loudest, firstFull - 1);
    EXPECT_LE(loudest, lastFull + 1);
    EXPECT_GT(feverRms[loudest], 0.05);
    EXPECT_LT(feverRms[0], feverRms[loudest] * 0.05);
    EXPECT_LT(feverRms[seconds - 1], feverRms[loudest] * 0.1);
}

}  // namespace
