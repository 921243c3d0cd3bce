// The battle's sound effects and pulses on the shipped scene: every event a player would hear, through
// capped voices on the effects bus, and pulses that follow the vibration setting.
#include "game/sound/sound_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "game/settings/game_settings.h"
#include "sound_battle_run.h"

namespace {

using game::Sfx;
using game::SfxVoice;
using game::SoundEffects;
using sound_test::SoundBattleRun;

constexpr std::array<Sfx, game::kSfxCount> kAllSfx{
    Sfx::CellPop,    Sfx::ChainSelect, Sfx::BombBlast, Sfx::Shot, Sfx::Hit,  Sfx::PlayerHurt, Sfx::LevelUp,
    Sfx::PerkChosen, Sfx::FeverStart,  Sfx::FeverEnd,  Sfx::Win,  Sfx::Lose, Sfx::ButtonClick};

TEST(BattleSound, EverySoundIsLoadedAndEveryVoiceIsACappedEffectsSource) {
    SoundBattleRun r(0);
    r.Frames(1);
    const SoundEffects* fx = SoundEffects::Instance();
    ASSERT_NE(fx, nullptr);
    for (Sfx s : kAllSfx) {
        EXPECT_TRUE(fx->HasClip(s)) << game::SfxName(s);
        const engine::AudioSource* voice = fx->Voice(game::CueOf(s).voice);
        ASSERT_NE(voice, nullptr) << game::SfxName(s);
        EXPECT_EQ(voice->Bus(), engine::AudioBus::Effects) << game::SfxName(s);
        EXPECT_EQ(voice->MaxOneShots(), game::SfxVoiceLimit(game::CueOf(s).voice)) << game::SfxName(s);
        EXPECT_LE(voice->MaxOneShots(), 4) << game::SfxName(s);
    }
}

TEST(BattleSound, EachCellFurtherAlongAChainPopsASemitoneHigherUpToAnOctave) {
    struct {
        int place;
        float pitch;
    } cases[] = {{1, 1.0f}, {2, std::exp2(1.0f / 12.0f)}, {8, std::exp2(7.0f / 12.0f)}, {13, 2.0f}, {40, 2.0f}, {0, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(SoundEffects::PopPitch(c.place), c.pitch) << c.place;
}

// The built-in player plays a whole stage through the real board, HUD and perk panel: each event on
// the way makes its sound, and however many pops, shots and hits come at once, no voice holds more
// than its few sounds.
TEST(BattleSound, AnAutoplayedStageSoundsEveryEventWithoutStackingVoices) {
    SoundBattleRun r(SoundBattleRun::FirstFeverStage(), {.autoplay = true});
    const SoundEffects* fx = nullptr;
    float highestPop = 0.0f;
    int64_t pops = 0;
    bool feverForced = false;
    std::array<int, game::kSfxVoiceCount> mostAtOnce{};
    const int frames = r.Until(
        [&] {
            fx = SoundEffects::Instance();
            if (!fx) return false;
            for (size_t v = 0; v < game::kSfxVoiceCount; ++v)
                mostAtOnce[v] = std::max(mostAtOnce[v], fx->Voice(SfxVoice(v))->OneShotCount());
            if (fx->PlayCount(Sfx::CellPop) > pops) {
                pops = fx->PlayCount(Sfx::CellPop);
                highestPop = std::max(highestPop, fx->LastPitch(Sfx::CellPop));
            }
            // A full gauge at the first chance, so the player starts a fever early.
            if (!feverForced && SoundBattleRun::Phase() == game::Turn::Player) {
                SoundBattleRun::Model().SetFeverGauge(SoundBattleRun::Model().FeverGaugeMax);
                feverForced = true;
            }
            return SoundBattleRun::Model().Result() != game::BattleModel::ResultState::Playing;
        },
        60 * 200);
    ASSERT_GT(frames, 0) << "no result after 200 s";
    r.Frames(240);  // the result panel and its buttons
    ASSERT_NE(fx, nullptr);
    for (Sfx s : {Sfx::CellPop, Sfx::ChainSelect, Sfx::Shot, Sfx::Hit, Sfx::LevelUp, Sfx::PerkChosen,
                  Sfx::FeverStart, Sfx::FeverEnd, Sfx::ButtonClick})
        EXPECT_GT(fx->PlayCount(s), 0) << game::SfxName(s);
    const bool won = SoundBattleRun::Model().Result() == game::BattleModel::ResultState::Win;
    EXPECT_EQ(fx->PlayCount(Sfx::Win), won ? 1 : 0);
    EXPECT_EQ(fx->PlayCount(Sfx::Lose), won ? 0 : 1);
    EXPECT_EQ(fx->PlayCount(Sfx::FeverStart), SoundBattleRun::Model().feverCount);
    // Many pops came in one frame at times (a layer of a chain), yet each was counted once a frame.
    EXPECT_LE(fx->PlayCount(Sfx::CellPop), int64_t(frames + 240));
    EXPECT_GT(highestPop, 1.0f) << "no pop further along a chain rose in pitch";
    for (size_t v = 0; v < game::kSfxVoiceCount; ++v)
        EXPECT_LE(mostAtOnce[v], game::SfxVoiceLimit(SfxVoice(v))) << "voice " << v;
    EXPECT_EQ(mostAtOnce[size_t(SfxVoice::Pops)], game::SfxVoiceLimit(SfxVoice::Pops))
        << "the pops never filled their voice: the cap was not put to the test";
}

struct PulseCase {
    const char* what;
    bool vibration;
};

class BattlePulseTest : public ::testing::TestWithParam<PulseCase> {};

// A strike on the player and a win make their sound whatever the vibration setting, and pulse only
// with it on.
TEST_P(BattlePulseTest, HurtAndWinPulseOnlyWithVibrationOn) {
    const PulseCase c = GetParam();
    SoundBattleRun r(0, {.audio = false});
    game::GameSettings::Of(r.e).SetVibration(c.vibration);
    r.Frames(2);
    const SoundEffects* fx = SoundEffects::Instance();
    ASSERT_NE(fx, nullptr);
    r.haptics->ClearRecord();
    SoundBattleRun::Model().Hurt(1);
    EXPECT_EQ(fx->PlayCount(Sfx::PlayerHurt), 1);
    EXPECT_EQ(r.haptics->PlayCount(engine::HapticPreset::MediumImpact), c.vibration ? 1 : 0);
    r.Frames(1);
    SoundBattleRun::Model().Win();
    EXPECT_EQ(fx->PlayCount(Sfx::Win), 1);
    EXPECT_EQ(r.haptics->PlayCount(engine::HapticPreset::RigidImpact), c.vibration ? 1 : 0);
    EXPECT_EQ(r.haptics->TotalPlayCount(), c.vibration ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BattlePulseTest,
                         ::testing::Values(PulseCase{"on", true}, PulseCase{"off", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// Monsters striking together in one frame are one hurt sound, one pulse.
TEST(BattleSound, ASoundAskedForTwiceInAFramePlaysOnce) {
    SoundBattleRun r(0, {.audio = false});
    r.Frames(2);
    const SoundEffects* fx = SoundEffects::Instance();
    r.haptics->ClearRecord();
    SoundBattleRun::Model().Hurt(1);
    SoundBattleRun::Model().Hurt(1);
    EXPECT_EQ(fx->PlayCount(Sfx::PlayerHurt), 1);
    EXPECT_EQ(r.haptics->TotalPlayCount(), 1);
    r.Frames(1);
    SoundBattleRun::Model().Hurt(1);
    EXPECT_EQ(fx->PlayCount(Sfx::PlayerHurt), 2);
}

// A sound the scene needs and the art does not hold stops the scene's build with a message naming it.
TEST(BattleSound, AMissingSoundDefinitionIsAnErrorNamingItsFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("chainpaw_sounds_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(std::string(CHAINPAW_SOURCE_ROOT) + "/assets/audio", dir);
    std::filesystem::remove(dir / "player_hurt.json");
    test_support::ErrorLog errors;
    {
        SoundBattleRun r(0, {.clipDirectory = dir.string()});
        r.Frames(1);
        EXPECT_TRUE(errors.Contains("player_hurt.json")) << ::testing::PrintToString(errors.Lines);
        EXPECT_EQ(SoundEffects::Instance() ? SoundEffects::Instance()->HasClip(Sfx::PlayerHurt) : false, false);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
