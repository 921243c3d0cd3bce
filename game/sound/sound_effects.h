// The scene's sound effects: every sound a player's action or a battle event makes goes through the
// one SoundEffects of the scene, on the effects bus (so the effects volume of the settings scales
// it), and the few events a player feels in the hand also pulse the haptics (off with vibration).
//
// Sounds are grouped in voices, one audio source each, that hold only a few sounds at once: a long
// chain of pops or a volley of hits steals its own oldest voices instead of stacking dozens, and
// never steals those of a blast or a sting. A sound asked for twice in one frame plays once.
//
// Battle code calls one line at the place the thing happens:
//   game::PlaySound(game::Sfx::BombBlast);
//   game::PlayChainPop(placeInChain);
// A scene without a SoundEffects (a test of one piece) stays silent.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/haptics/haptics.h"
#include "lib/engine/singleton_behaviour_on_scene.h"

namespace engine {
class Engine;
class Object;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

enum class Sfx {
    CellPop,
    ChainSelect,
    BombBlast,
    Shot,
    Hit,
    PlayerHurt,
    LevelUp,
    PerkChosen,
    FeverStart,
    FeverEnd,
    Win,
    Lose,
    ButtonClick,
};
inline constexpr size_t kSfxCount = 13;
static_assert(size_t(Sfx::ButtonClick) + 1 == kSfxCount, "every sound has its cue");

// The voices sounds share; each holds SfxVoiceLimit(voice) sounds at once.
enum class SfxVoice { Pops, Shots, Hits, Blasts, Events, Ui };
inline constexpr size_t kSfxVoiceCount = 6;

struct SfxCue {
    const char* clip;  // the sound definition under assets/audio
    SfxVoice voice;
    float volume;
    std::optional<engine::HapticPreset> pulse;
};

const SfxCue& CueOf(Sfx sfx);
const char* SfxName(Sfx sfx);
int SfxVoiceLimit(SfxVoice voice);

class SoundEffects : public TesselLib::Engine::SingletonBehaviourOnScene<SoundEffects> {
  public:
    // Each cell further along a chain pops a semitone higher, up to an octave.
    static constexpr int kPopSemitoneCap = 12;

    SoundEffects() { lastFrame.fill(-1); }

    // Plays sfx at pitch (1: as authored) once this frame, with its pulse.
    void Play(Sfx sfx, float pitch = 1.0f);
    // Pitch of the pop of the cell at place (1 for the first) in a chain.
    static float PopPitch(int place);

    // Times each sound was played (at most once a frame), for a debug overlay and tests.
    int64_t PlayCount(Sfx sfx) const { return counts[size_t(sfx)]; }
    float LastPitch(Sfx sfx) const { return lastPitch[size_t(sfx)]; }
    const engine::AudioSource* Voice(SfxVoice voice) const { return voices[size_t(voice)].Get(); }
    bool HasClip(Sfx sfx) const { return clips[size_t(sfx)] != nullptr; }

    // Loads every sound and makes the voices under this component's object; the scene builder calls
    // it once (a second call changes nothing). Without an audio module it loads nothing (the counts and pulses still work). Throws
    // engine::AudioDefinitionError naming the file of a sound that is missing or broken.
    void Build();

  private:
    std::array<std::shared_ptr<const engine::AudioClip>, kSfxCount> clips{};
    std::array<engine::Weak<engine::AudioSource>, kSfxVoiceCount> voices{};
    std::array<int64_t, kSfxCount> counts{};
    std::array<int, kSfxCount> lastFrame{};
    std::array<float, kSfxCount> lastPitch{};
};

// Adds the scene's SoundEffects on an object under parent (null: at the root) and builds it.
SoundEffects& AddSoundEffects(engine::Engine& engine, engine::Object* parent = nullptr);

// What battle and UI code call; silent when the scene has no SoundEffects.
void PlaySound(Sfx sfx);
void PlayChainPop(int placeInChain);

// Every click of the button plays the click sound (while this component is enabled). On the object
// of the button it sounds for.
class UIClickSound : public engine::Component {
  protected:
    void Awake() override;
};

}  // namespace game
