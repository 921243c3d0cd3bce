// The player's settings: music and effects volume, vibration, reduced motion, the battle speed and
// whether usage data may be shared (sent to the game's collector; off until the player turns it on).
// They live in the key-value store the progress uses, one integer under each key (volumes as
// percent, switches as 0 or 1, the speed as 1 or 2), and take effect the moment they are set: the
// volumes on the audio module's music and effects buses, vibration on the haptics module. Reduced motion is read by whatever moves only for
// show (wiggles, particle bursts).
//
// A stored value that cannot be a setting (another type, out of range, unreadable) counts as never
// set: the default is used, a line in the log says so, and the stored value stays as it is until the
// player changes that setting.
//
//   game::GameSettings& settings = game::GameSettings::Of(engine);
//   settings.SetMusicVolume(0.5f);   // heard at once, remembered for the next run
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/module.h"

namespace engine {
class Engine;
class KvStore;
}  // namespace engine

namespace game {

class GameSettings : public engine::Module {
  public:
    static constexpr const char* kMusicVolumeKey = "settings_music_volume";
    static constexpr const char* kEffectsVolumeKey = "settings_effects_volume";
    static constexpr const char* kVibrationKey = "settings_vibration";
    static constexpr const char* kReducedMotionKey = "settings_reduced_motion";
    static constexpr const char* kBattleSpeedKey = "settings_battle_speed";
    static constexpr const char* kShareUsageDataKey = "settings_share_usage_data";
    // Set once the hints of the first run of stage 1 have all been followed.
    static constexpr const char* kFirstRunGuideSeenKey = "guide_stage1_seen";
    // Set by the battle once it has shown its first full fever gauge's own hint (the battle model's
    // "feverOnboard" flag): the last of the first-run hints, since stage 1 has no fever gauge.
    static constexpr const char* kFeverHintSeenKey = "feverOnboard";

    static constexpr float kDefaultMusicVolume = 1.0f;
    static constexpr float kDefaultEffectsVolume = 1.0f;
    static constexpr bool kDefaultVibration = true;
    static constexpr bool kDefaultReducedMotion = false;
    static constexpr int kDefaultBattleSpeed = 1;
    static constexpr int kFastBattleSpeed = 2;
    static constexpr bool kDefaultShareUsageData = false;

    // The engine's settings. The first call adds them, read from the store the game uses
    // (Storage::Store(); none: the defaults, kept for this run only), which must outlive the engine.
    static GameSettings& Of(engine::Engine& engine);

    // Reads every setting from store (may be null) and applies them to the engine's modules.
    GameSettings(engine::Engine& engine, engine::KvStore* store);

    // Volumes from 0 to 1; values outside are clamped, a value that is not a number reads as 0.
    float MusicVolume() const { return musicVolume; }
    float EffectsVolume() const { return effectsVolume; }
    bool Vibration() const { return vibration; }
    bool ReducedMotion() const { return reducedMotion; }
    // How many times game time runs in the battle's attack and enemy phases: 1 or 2.
    int BattleSpeed() const { return battleSpeed; }
    bool ShareUsageData() const { return shareUsageData; }

    // Each applies at once and is written to the store (a write the store refuses is logged; the
    // setting still holds for this run).
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetVibration(bool on);
    void SetReducedMotion(bool on);
    // Anything but the fast speed is the normal one.
    void SetBattleSpeed(int speed);
    void SetShareUsageData(bool on);
    // Whether the first-run hints of stage 1 have all been followed (read from the store each time).
    bool FirstRunGuideSeen() const;
    // Remembers it (a write the store refuses is logged: the hints come again next run).
    void MarkFirstRunGuideSeen();
    // The first-run hints show again on the next run of stage 1, and the fever's own hint the next
    // time the gauge is full.
    void ReplayFirstRunGuide();

    // Told of every change of the agreement to share usage data (the uploader listens).
    std::function<void(bool on)> ShareUsageDataChanged;

    // Hands the volumes and the vibration switch to the audio and haptics modules. Modules added
    // later get them at the start of their first frame.
    void Apply();
    void BeginFrame(engine::Engine& engine) override;

  private:
    void StoreInt(const char* key, int64_t value);

    engine::Engine& engine;
    engine::KvStore* store;
    float musicVolume = kDefaultMusicVolume;
    float effectsVolume = kDefaultEffectsVolume;
    bool vibration = kDefaultVibration;
    bool reducedMotion = kDefaultReducedMotion;
    int battleSpeed = kDefaultBattleSpeed;
    bool shareUsageData = kDefaultShareUsageData;
    const void* appliedAudio = nullptr;
    const void* appliedHaptics = nullptr;
};

}  // namespace game
