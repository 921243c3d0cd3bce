// The battle's music on the shipped scene: the main theme from the first frame, and the fever
// hand-over one volume step per physics step.
#include "game/presentation/music_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "sound_battle_run.h"

namespace {

using game::MusicManager;
using game::Turn;
using sound_test::SoundBattleRun;

struct MusicParts {
    MusicManager* manager;
    engine::AudioSource* main;
    engine::AudioSource* fever;
};

MusicParts Music() {
    MusicManager* m = MusicManager::Instance();
    if (!m) return {nullptr, nullptr, nullptr};
    return {m, m->audioSource.Get(), m->feverMusicSource.Get()};
}

int StepsSince(const engine::Engine& e, double fixedTime) {
    return int(std::lround((e.GetTime().fixedTime - fixedTime) / e.GetTime().fixedDeltaTime));
}

TEST(MusicManager, TheMainThemeLoopsFromTheFirstFrameWhileTheFeverThemeWaitsSilent) {
    SoundBattleRun r(SoundBattleRun::FirstFeverStage());
    r.Frames(1);
    MusicParts m = Music();
    ASSERT_NE(m.manager, nullptr);
    ASSERT_NE(m.main, nullptr);
    ASSERT_NE(m.fever, nullptr);
    ASSERT_NE(m.main->Clip(), nullptr);
    EXPECT_EQ(m.main->Clip()->Name(), "main_theme");
    EXPECT_EQ(m.main->Clip(), m.manager->mainBGM);
    EXPECT_TRUE(m.main->IsPlaying());
    EXPECT_TRUE(m.main->Loop());
    EXPECT_EQ(m.main->Bus(), engine::AudioBus::Music);
    ASSERT_NE(m.fever->Clip(), nullptr);
    EXPECT_EQ(m.fever->Clip()->Name(), "fever_theme");
    EXPECT_EQ(m.fever->Bus(), engine::AudioBus::Music);
    EXPECT_FALSE(m.fever->IsPlaying());
    EXPECT_EQ(m.fever->Volume(), 0.0f);
}

// The fever button starts the hand-over: for the fever's length and the blocked second before it the
// main theme loses 0.02 and the fever theme gains 0.02 each physics step; then for a second the main
// theme gains 0.01 and the fever theme loses 0.01; then the fever theme stops and the main theme is
// left at 0.8.
TEST(MusicManager, TheFeverFadesOneStepAtEachPhysicsStepAndLeavesTheMainThemeAtEightTenths) {
    SoundBattleRun r(SoundBattleRun::FirstFeverStage());
    ASSERT_GT(r.Until([] { return SoundBattleRun::Phase() == Turn::Player; }, 60 * 10), 0);
    MusicParts m = Music();
    ASSERT_NE(m.fever, nullptr);
    ASSERT_FLOAT_EQ(m.main->Volume(), 1.0f);
    const float feverTime = SoundBattleRun::Model().GameConstants.FeverTime;
    ASSERT_GT(feverTime, 1.0f);
    const double start = r.e.GetTime().fixedTime;
    r.PressFever();
    ASSERT_EQ(m.manager->RunningFades(), 1) << "the fever button did not start the music's fade";
    EXPECT_TRUE(m.fever->IsPlaying());

    // The fade in lasts (fever time + 1.2 s) / 0.02 s steps, give or take the float sums' last step.
    const int nominalIn = int(std::lround((feverTime + game::TurnManager::kFeverStartBlock) / 0.02f));
    int fadeInSteps = -1;
    int frames = 0;
    while (m.manager->RunningFades() > 0 && frames++ < 60 * 60) {
        r.Frames(1);
        const int steps = StepsSince(r.e, start);
        if (m.manager->RunningFades() == 0) break;
        // The first step back shows as the fever theme dropping below full.
        if (fadeInSteps < 0 && steps > 50 && m.fever->Volume() < 1.0f)
            fadeInSteps = steps - int(std::lround((1.0f - m.fever->Volume()) / 0.01f));
        if (fadeInSteps < 0) {
            // Fading in.
            ASSERT_NEAR(m.fever->Volume(), std::min(1.0f, 0.02f * float(steps)), 1e-4) << "step " << steps;
            ASSERT_NEAR(m.main->Volume(), std::max(0.0f, 1.0f - 0.02f * float(steps)), 1e-4) << "step " << steps;
            ASSERT_TRUE(m.fever->IsPlaying()) << "step " << steps;
        } else {
            // Fading back.
            const int back = steps - fadeInSteps;
            ASSERT_NEAR(m.fever->Volume(), 1.0f - 0.01f * float(back), 1e-4) << "step " << steps;
            ASSERT_NEAR(m.main->Volume(), 0.01f * float(back), 1e-4) << "step " << steps;
            ASSERT_TRUE(m.fever->IsPlaying()) << "step " << steps;
        }
    }
    ASSERT_GT(fadeInSteps, 0) << "the fever theme never faded back";
    EXPECT_GE(fadeInSteps, nominalIn);
    EXPECT_LE(fadeInSteps, nominalIn + 1);
    EXPECT_EQ(m.manager->RunningFades(), 0);
    // A second of steps back (the float sum may take one more), then the step that ends it.
    const int total = StepsSince(r.e, start);
    EXPECT_GE(total, fadeInSteps + 50 + 1);
    EXPECT_LE(total, fadeInSteps + 51 + 1);
    EXPECT_FALSE(m.fever->IsPlaying());
    EXPECT_FLOAT_EQ(m.main->Volume(), 0.8f);
    EXPECT_TRUE(m.main->IsPlaying());
    // The fever phase itself has ended by now.
    EXPECT_NE(SoundBattleRun::Phase(), Turn::Fever);
}

// A perk choice stops game time: the hand-over holds its volumes until it goes on.
TEST(MusicManager, TheFadeHoldsWhileGameTimeStandsStill) {
    SoundBattleRun r(SoundBattleRun::FirstFeverStage(), {.audio = false});
    ASSERT_GT(r.Until([] { return SoundBattleRun::Phase() == Turn::Player; }, 60 * 10), 0);
    MusicParts m = Music();
    r.PressFever();
    r.Frames(6);  // five physics steps
    const float fever = m.fever->Volume();
    const float main = m.main->Volume();
    EXPECT_GT(fever, 0.0f);
    r.e.GetTime().timeScale = 0.0f;
    r.Frames(60);
    EXPECT_FLOAT_EQ(m.fever->Volume(), fever);
    EXPECT_FLOAT_EQ(m.main->Volume(), main);
    r.e.GetTime().timeScale = 1.0f;
    r.Frames(6);
    EXPECT_GT(m.fever->Volume(), fever);
}

// Nothing cancels a fade: a second fever start fades alongside the first, twice as fast.
TEST(MusicManager, ASecondStartFadesAlongsideTheFirst) {
    SoundBattleRun r(0, {.audio = false});
    r.Frames(1);
    MusicParts m = Music();
    ASSERT_NE(m.manager, nullptr);
    const double start = r.e.GetTime().fixedTime;
    m.manager->StartFever();
    m.manager->StartFever();
    EXPECT_EQ(m.manager->RunningFades(), 2);
    r.Frames(12);
    const int steps = StepsSince(r.e, start);
    ASSERT_GT(steps, 3);
    EXPECT_NEAR(m.fever->Volume(), std::min(1.0f, 0.04f * float(steps)), 1e-4);
    EXPECT_NEAR(m.main->Volume(), std::max(0.0f, 1.0f - 0.04f * float(steps)), 1e-4);
}

}  // namespace
