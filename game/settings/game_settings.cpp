/*
 * Holds the player's settings in memory, loads them from the key-value store when the module is
 * made, and writes changes back. Reads go through ReadSetting, which answers with a fallback when
 * the stored value is no use, and writes go through StoreInt, which logs a store's exception
 * instead of passing it on. A setter changes the field before it stores it, so a failed write
 * leaves the setting in force. Apply notes which audio and haptics modules it served, and
 * BeginFrame uses that to notice new ones.
 */
#include "game/settings/game_settings.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "engine/storage/kv_store.h"
#include "game/stages/storage.h"

namespace game {

namespace {

constexpr int64_t kSettingsPercent = 100;

// NaN is tested first because std::clamp would hand it straight back: every comparison with it is
// false.
float ClampSettingVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// Rounds to the nearest whole percent, so 0.756 is stored as 76 and comes back as 0.76 on the next
// run.
int64_t SettingVolumePercent(float volume) {
    return int64_t(std::lround(ClampSettingVolume(volume) * float(kSettingsPercent)));
}

// What a damaged value looked like, short enough for one log line.
std::string ShownStoredText(const std::string& text) {
    constexpr size_t kMax = 40;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

// The integer under key when it is one from lo to hi; otherwise the fallback, and the log says why.
int64_t ReadSetting(const engine::KvStore* store, const char* key, int64_t lo, int64_t hi, int64_t fallback) {
    if (!store) return fallback;
    try {
        if (!store->HasKey(key)) return fallback;
        // A key holding text reads as whichever default is asked for; an integer reads the same both ways.
        const int64_t low = store->GetInt(key, std::numeric_limits<int64_t>::min());
        const int64_t high = store->GetInt(key, std::numeric_limits<int64_t>::max());
        // A stored 70 gives 70 both times, while text gives the smallest and then the largest
        // int64, so the two differ.
        if (low != high) {
            engine::log::ErrorF("settings", "the stored {} is not a number (\"{}\"); using {}", key,
                                ShownStoredText(store->GetString(key)), fallback);
            return fallback;
        }
        // Both ends are allowed. A value outside is not clamped: a stored volume of 130 gives the
        // default, not 100.
        if (low < lo || low > hi) {
            engine::log::ErrorF("settings", "the stored {} is {}, outside {} to {}; using {}", key, low, lo, hi,
                                fallback);
            return fallback;
        }
        return low;
    } catch (const std::exception& e) {
        engine::log::ErrorF("settings", "cannot read the stored {} ({}); using {}", key, e.what(), fallback);
        return fallback;
    }
}

}  // namespace

GameSettings& GameSettings::Of(engine::Engine& e) {
    if (GameSettings* s = e.GetModule<GameSettings>()) return *s;
    return e.AddModule<GameSettings>(e, Storage::Store());
}

GameSettings::GameSettings(engine::Engine& e, engine::KvStore* kv) : engine(e), store(kv) {
    // The default goes in as a percent too, so one division serves both cases: a stored 35 becomes
    // 0.35.
    musicVolume = float(ReadSetting(store, kMusicVolumeKey, 0, kSettingsPercent, SettingVolumePercent(kDefaultMusicVolume))) /
                  float(kSettingsPercent);
    effectsVolume =
        float(ReadSetting(store, kEffectsVolumeKey, 0, kSettingsPercent, SettingVolumePercent(kDefaultEffectsVolume))) /
        float(kSettingsPercent);
    vibration = ReadSetting(store, kVibrationKey, 0, 1, kDefaultVibration ? 1 : 0) == 1;
    reducedMotion = ReadSetting(store, kReducedMotionKey, 0, 1, kDefaultReducedMotion ? 1 : 0) == 1;
    battleSpeed = int(ReadSetting(store, kBattleSpeedKey, kDefaultBattleSpeed, kFastBattleSpeed, kDefaultBattleSpeed));
    shareUsageData = ReadSetting(store, kShareUsageDataKey, 0, 1, kDefaultShareUsageData ? 1 : 0) == 1;
    Apply();
}

void GameSettings::Apply() {
    engine::Audio* audio = engine.GetModule<engine::Audio>();
    if (audio) {
        audio->SetBusVolume(engine::AudioBus::Music, musicVolume);
        audio->SetBusVolume(engine::AudioBus::Effects, effectsVolume);
    }
    engine::Haptics* haptics = engine.GetModule<engine::Haptics>();
    if (haptics) haptics->SetEnabled(vibration);
    // Remembered even when null, so that a module added later differs from what is noted here.
    appliedAudio = audio;
    appliedHaptics = haptics;
}

// Compares addresses only, so a frame in which neither module has changed costs two lookups.
void GameSettings::BeginFrame(engine::Engine& e) {
    if (e.GetModule<engine::Audio>() != appliedAudio || e.GetModule<engine::Haptics>() != appliedHaptics) Apply();
}

bool GameSettings::FirstRunGuideSeen() const {
    return ReadSetting(store, kFirstRunGuideSeenKey, 0, 1, 0) == 1;
}

void GameSettings::MarkFirstRunGuideSeen() {
    StoreInt(kFirstRunGuideSeenKey, 1);
}

void GameSettings::ReplayFirstRunGuide() {
    if (!store) return;
    // Each key has its own try, so a failure on the first does not keep the second from being
    // cleared.
    for (const char* key : {kFirstRunGuideSeenKey, kFeverHintSeenKey}) {
        try {
            if (store->HasKey(key)) store->DeleteKey(key);
        } catch (const std::exception& err) {
            engine::log::ErrorF("settings", "cannot clear {} ({}); the hints stay seen", key, err.what());
        }
    }
}

void GameSettings::StoreInt(const char* key, int64_t value) {
    if (!store) return;
    try {
        // Skips the write when the value is already there. The default asked for always differs
        // from value (1 for 0, otherwise 0), so text under the key cannot pass for a match and
        // gets overwritten.
        if (store->HasKey(key) && store->GetInt(key, value == 0 ? 1 : 0) == value) return;
        store->SetInt(key, value);
    } catch (const std::exception& e) {
        engine::log::ErrorF("settings", "cannot store {} ({}); it holds for this run only", key, e.what());
    }
}

void GameSettings::SetMusicVolume(float volume) {
    musicVolume = ClampSettingVolume(volume);
    Apply();
    // The field keeps the exact volume. Small slider moves within one percent, such as 0.501 to
    // 0.504, both come to 50 and cause no second write.
    StoreInt(kMusicVolumeKey, SettingVolumePercent(musicVolume));
}

void GameSettings::SetEffectsVolume(float volume) {
    effectsVolume = ClampSettingVolume(volume);
    Apply();
    StoreInt(kEffectsVolumeKey, SettingVolumePercent(effectsVolume));
}

void GameSettings::SetVibration(bool on) {
    vibration = on;
    Apply();
    StoreInt(kVibrationKey, on ? 1 : 0);
}

void GameSettings::SetBattleSpeed(int speed) {
    battleSpeed = speed == kFastBattleSpeed ? kFastBattleSpeed : kDefaultBattleSpeed;
    StoreInt(kBattleSpeedKey, battleSpeed);
}

void GameSettings::SetReducedMotion(bool on) {
    reducedMotion = on;
    StoreInt(kReducedMotionKey, on ? 1 : 0);
}

void GameSettings::SetShareUsageData(bool on) {
    shareUsageData = on;
    StoreInt(kShareUsageDataKey, on ? 1 : 0);
    // Called last, so a listener that reads the settings finds the new value.
    if (ShareUsageDataChanged) ShareUsageDataChanged(on);
}

}  // namespace game
