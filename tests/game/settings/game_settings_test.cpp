// The player's settings: kept in the real key-value store across a restart, taking effect the moment
// they change, and falling back to their defaults, with a log line, when what is stored is damaged.
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/storage/kv_store.h"
#include "game/stages/storage.h"
#include "game/support/battle_test_support.h"
#include "game/support/unwritable_store.h"

namespace {

using game::GameSettings;

// A database file of the running test's own, removed afterwards.
class SettingsStoreFile {
  public:
    // The process id and the test's name keep parallel runs and tests apart. Whatever an earlier
    // run left under the same name is removed first, so the database starts out absent.
    SettingsStoreFile() {
        dir = std::filesystem::temp_directory_path() /
              ("chainpaw_settings_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the whole test program.
    ~SettingsStoreFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string Path() const { return (dir / "progress.db").string(); }

  private:
    std::filesystem::path dir;
};

// One run of the game as far as settings go: an engine with audio and haptics, and the store in use.
struct SettingsRun {
    // Members are built in this order and destroyed in reverse. The store therefore outlives the
    // engine whose settings are kept in it, and e exists before the two references below, whose
    // initialisers add modules to it.
    std::unique_ptr<engine::KvStore> store;
    engine::Engine e;
    engine::Audio& audio = e.AddModule<engine::Audio>();
    engine::Haptics& haptics = e.AddModule<engine::Haptics>();

    // Storage is handed a plain pointer while this struct keeps the ownership, so the store in use
    // is good only as long as the run lives.
    explicit SettingsRun(std::unique_ptr<engine::KvStore> kv) : store(std::move(kv)) {
        game::Storage::Use(store.get());
    }
    GameSettings& Settings() { return GameSettings::Of(e); }
};

TEST(GameSettings, FirstRunHasTheDefaultsAndStoresNothingUntilChanged) {
    SettingsRun run(engine::KvStore::OpenInMemory());
    GameSettings& s = run.Settings();
    EXPECT_FLOAT_EQ(s.MusicVolume(), GameSettings::kDefaultMusicVolume);
    EXPECT_FLOAT_EQ(s.EffectsVolume(), GameSettings::kDefaultEffectsVolume);
    EXPECT_EQ(s.Vibration(), GameSettings::kDefaultVibration);
    EXPECT_EQ(s.ReducedMotion(), GameSettings::kDefaultReducedMotion);
    // Asking again for the same engine must give the same object, or two copies of the settings
    // could drift apart.
    EXPECT_EQ(&GameSettings::Of(run.e), &s);
    for (const char* key : {GameSettings::kMusicVolumeKey, GameSettings::kEffectsVolumeKey,
                            GameSettings::kVibrationKey, GameSettings::kReducedMotionKey})
        EXPECT_FALSE(run.store->HasKey(key)) << key;
}

TEST(GameSettings, ChangesSurviveARestartThroughTheDatabaseFile) {
    SettingsStoreFile file;
    {
        // The inner block ends the first run: its engine and store are destroyed before the same
        // file is opened again, so the second run can only know what reached the database.
        SettingsRun run(engine::KvStore::Open(file.Path()));
        GameSettings& s = run.Settings();
        s.SetMusicVolume(0.3f);
        s.SetEffectsVolume(0.55f);
        s.SetVibration(false);
        s.SetReducedMotion(true);
        // Volumes are stored as whole percent, so 0.3 becomes 30, and switches as 0 or 1. The
        // fallback -1 is none of these values, so a key that was not written fails the check.
        EXPECT_EQ(run.store->GetInt(GameSettings::kMusicVolumeKey, -1), 30);
        EXPECT_EQ(run.store->GetInt(GameSettings::kEffectsVolumeKey, -1), 55);
        EXPECT_EQ(run.store->GetInt(GameSettings::kVibrationKey, -1), 0);
        EXPECT_EQ(run.store->GetInt(GameSettings::kReducedMotionKey, -1), 1);
    }
    SettingsRun next(engine::KvStore::Open(file.Path()));
    // No frame is run after this call, so audio and haptics, already present in the engine, must
    // have received the stored values by the time Settings() returns.
    GameSettings& s = next.Settings();
    EXPECT_FLOAT_EQ(s.MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(s.EffectsVolume(), 0.55f);
    EXPECT_FALSE(s.Vibration());
    EXPECT_TRUE(s.ReducedMotion());
    // ... and the restarted run hears and feels them before anyone opens the settings.
    EXPECT_FLOAT_EQ(next.audio.BusVolume(engine::AudioBus::Music), 0.3f);
    EXPECT_FLOAT_EQ(next.audio.BusVolume(engine::AudioBus::Effects), 0.55f);
    EXPECT_FALSE(next.haptics.Enabled());
}

TEST(GameSettings, VolumesAndVibrationTakeEffectAtOnce) {
    SettingsRun run(engine::KvStore::OpenInMemory());
    GameSettings& s = run.Settings();
    // The clip is a constant 0.5, so the first mixed sample directly shows the gain applied to it.
    // Looping keeps it sounding however many samples are mixed, and it starts only at the explicit
    // Play below.
    auto& music = run.e.CreateObject("Music").AddComponentWith<engine::AudioSource>([](engine::AudioSource& a) {
        a.SetPlayOnAwake(false);
        a.SetBus(engine::AudioBus::Music);
        a.SetLoop(true);
        a.SetClip(std::make_shared<const engine::AudioClip>("hum", engine::kDefaultSampleRate,
                                                            std::vector<float>(512, 0.5f)));
    });
    music.Play();
    std::vector<float> mix(32);
    run.audio.Mix(mix.data(), 32);
    EXPECT_FLOAT_EQ(mix[0], 0.5f);

    s.SetMusicVolume(0.25f);
    run.audio.Mix(mix.data(), 32);
    // 0.5 from the clip times the new music volume of 0.25 gives 0.125 in the very next mix, with
    // no frame run in between.
    EXPECT_FLOAT_EQ(mix[0], 0.125f);
    s.SetEffectsVolume(0.0f);
    EXPECT_FLOAT_EQ(run.audio.BusVolume(engine::AudioBus::Effects), 0.0f);
    // Silencing the effects must leave the music bus at the volume it was given.
    EXPECT_FLOAT_EQ(run.audio.BusVolume(engine::AudioBus::Music), 0.25f);

    s.SetVibration(false);
    run.haptics.Play(engine::HapticPreset::MediumImpact);
    // A request made while vibration is off is dropped, not kept for later: the count is 0 here
    // and exactly 1 after the second request.
    EXPECT_EQ(run.haptics.TotalPlayCount(), 0);
    s.SetVibration(true);
    run.haptics.Play(engine::HapticPreset::MediumImpact);
    EXPECT_EQ(run.haptics.TotalPlayCount(), 1);
}

TEST(GameSettings, ModulesAddedAfterTheSettingsGetThemOnTheirFirstFrame) {
    auto store = engine::KvStore::OpenInMemory();
    store->SetInt(GameSettings::kEffectsVolumeKey, 40);
    store->SetInt(GameSettings::kVibrationKey, 0);
    engine::Engine e;
    game::Storage::Use(store.get());
    // At this point the engine has neither audio nor haptics, so there is nothing to apply the
    // settings to. The single frame below has to carry them over, turning the stored 40 into a bus
    // volume of 0.4.
    GameSettings::Of(e);
    auto& audio = e.AddModule<engine::Audio>();
    auto& haptics = e.AddModule<engine::Haptics>();
    e.Frame(test_support::kDt);
    EXPECT_FLOAT_EQ(audio.BusVolume(engine::AudioBus::Effects), 0.4f);
    EXPECT_FALSE(haptics.Enabled());
}

TEST(GameSettings, AWriteTheStoreRefusesIsLoggedAndTheSettingHoldsForTheRun) {
    test_support::UnwritableStore unwritable;
    engine::Engine e;
    game::Storage::Use(unwritable.Get());
    auto& audio = e.AddModule<engine::Audio>();
    GameSettings& s = GameSettings::Of(e);
    test_support::ErrorLog errors;
    // Writes are blocked around the one change only. The key's absence at the end then shows that
    // the value was not quietly written later, once the store accepted writes again.
    unwritable.BlockWrites();
    s.SetMusicVolume(0.2f);
    unwritable.AllowWrites();
    EXPECT_FLOAT_EQ(s.MusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(audio.BusVolume(engine::AudioBus::Music), 0.2f);
    EXPECT_TRUE(errors.Contains(GameSettings::kMusicVolumeKey)) << testing::PrintToString(errors.Lines);
    EXPECT_FALSE(unwritable.Get()->HasKey(GameSettings::kMusicVolumeKey));
}

// One damaged stored value and what the run makes of it.
struct DamagedCase {
    const char* key;
    // The alternative held decides whether SetInt or SetString plants the value, so a case can be
    // wrong in its type as well as in its range.
    std::variant<int64_t, std::string> stored;
};

class DamagedSettingTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettingTest, FallsBackToTheDefaultWithALogLineAndKeepsTheStoredValue) {
    const DamagedCase& c = GetParam();
    auto store = engine::KvStore::OpenInMemory();
    if (const auto* i = std::get_if<int64_t>(&c.stored))
        store->SetInt(c.key, *i);
    else
        store->SetString(c.key, std::get<std::string>(c.stored));
    // The other settings are stored sound and must read as stored.
    const std::vector<std::pair<const char*, int64_t>> sound = {{GameSettings::kMusicVolumeKey, 10},
                                                                {GameSettings::kEffectsVolumeKey, 20},
                                                                {GameSettings::kVibrationKey, 0},
                                                                {GameSettings::kReducedMotionKey, 1}};
    // The damaged key is skipped, or its sound value would overwrite the damage planted above.
    for (auto [key, value] : sound)
        if (std::string(key) != c.key) store->SetInt(key, value);

    // The log has to be listening before the settings are first read, since that is when the
    // damage is found.
    test_support::ErrorLog errors;
    SettingsRun run(std::move(store));
    GameSettings& s = run.Settings();
    const std::string key = c.key;
    // Only the damaged setting may fall back to its default. With damaged music, for example, the
    // effects volume must still read 0.2 from its stored 20.
    EXPECT_FLOAT_EQ(s.MusicVolume(), key == GameSettings::kMusicVolumeKey ? GameSettings::kDefaultMusicVolume : 0.1f);
    EXPECT_FLOAT_EQ(s.EffectsVolume(),
                    key == GameSettings::kEffectsVolumeKey ? GameSettings::kDefaultEffectsVolume : 0.2f);
    EXPECT_EQ(s.Vibration(), key == GameSettings::kVibrationKey ? GameSettings::kDefaultVibration : false);
    EXPECT_EQ(s.ReducedMotion(), key == GameSettings::kReducedMotionKey ? GameSettings::kDefaultReducedMotion : true);
    // Exactly one line: the damage is reported once, and the three sound settings cause no
    // complaint.
    ASSERT_EQ(errors.Lines.size(), 1u) << testing::PrintToString(errors.Lines);
    EXPECT_NE(errors.Lines[0].find(c.key), std::string::npos) << errors.Lines[0];
    // Left for the player's next change to replace, not overwritten behind their back.
    if (const auto* i = std::get_if<int64_t>(&c.stored))
        EXPECT_EQ(run.store->GetInt(c.key, -12345), *i);
    else
        EXPECT_EQ(run.store->GetString(c.key, "?"), std::get<std::string>(c.stored));
}

// 101 and -1 lie just outside the percent range and must give the default, not the nearest limit.
// The 64-bit extremes catch a narrowing done before the range check: the lowest value cut to 32
// bits is 0, which would pass as a valid volume. The text "80" is refused although its digits
// would make a good number, and a switch accepts nothing but 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSettingTest,
    ::testing::Values(DamagedCase{GameSettings::kMusicVolumeKey, std::string("loud")},
                      DamagedCase{GameSettings::kMusicVolumeKey, int64_t{101}},
                      DamagedCase{GameSettings::kMusicVolumeKey, int64_t{-1}},
                      DamagedCase{GameSettings::kMusicVolumeKey, std::numeric_limits<int64_t>::min()},
                      DamagedCase{GameSettings::kEffectsVolumeKey, std::string("80")},
                      DamagedCase{GameSettings::kEffectsVolumeKey, std::string("")},
                      DamagedCase{GameSettings::kEffectsVolumeKey, std::numeric_limits<int64_t>::max()},
                      DamagedCase{GameSettings::kVibrationKey, int64_t{2}},
                      DamagedCase{GameSettings::kVibrationKey, std::string("\x01\xff garbage \xfe")},
                      DamagedCase{GameSettings::kReducedMotionKey, int64_t{-7}},
                      DamagedCase{GameSettings::kReducedMotionKey, std::string("yes")}));

TEST(GameSettings, VolumesOutsideTheRangeAreClampedAndStoredAsWholePercent) {
    SettingsRun run(engine::KvStore::OpenInMemory());
    GameSettings& s = run.Settings();
    struct Case {
        float set;
        float read;
        int64_t stored;
    };
    // A change made by the player is clamped, unlike a bad stored value. NaN needs its own
    // handling, because its comparisons are false and a plain clamp would let it through; it
    // counts as 0. The running value keeps its full precision while the stored one is rounded, so
    // 0.456 reads back as 0.456 but is stored as 46.
    for (const Case& c : {Case{1.7f, 1.0f, 100}, Case{-0.2f, 0.0f, 0}, Case{NAN, 0.0f, 0}, Case{0.456f, 0.456f, 46}}) {
        s.SetEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(s.EffectsVolume(), c.read) << c.set;
        EXPECT_EQ(run.store->GetInt(GameSettings::kEffectsVolumeKey, -1), c.stored) << c.set;
    }
}

}  // namespace
