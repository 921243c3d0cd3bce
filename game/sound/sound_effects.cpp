/*
 * Turns a request for a sound into a capped one-shot on an audio source and, for some sounds, a
 * haptic pulse. Tables indexed by the enum values give the clip, voice, volume and pulse, so a
 * row's position is what ties it to its sound. AddSoundEffects creates the component and builds
 * its sources and clips; the free functions then find it through Instance() and do nothing when
 * there is none. Button clicks take the same path through PlaySound.
 */
#include "game/sound/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace game {

namespace {

using engine::HapticPreset;

// In the order of Sfx. Volumes balance the sounds against each other and the music; a pop or a hit
// comes often and stays low, the stings stand out.
constexpr std::array<SfxCue, kSfxCount> kSfxCues{{
    {"cell_pop", SfxVoice::Pops, 0.55f, std::nullopt},
    {"chain_tick", SfxVoice::Ui, 0.5f, std::nullopt},
    {"bomb_explosion", SfxVoice::Blasts, 0.9f, std::nullopt},  // the board pulses for the bomb itself
    {"projectile_shot", SfxVoice::Shots, 0.35f, std::nullopt},
    {"projectile_hit", SfxVoice::Hits, 0.45f, std::nullopt},
    {"player_hurt", SfxVoice::Events, 0.8f, HapticPreset::MediumImpact},
    {"level_up", SfxVoice::Events, 0.8f, std::nullopt},
    {"perk_chosen", SfxVoice::Events, 0.8f, std::nullopt},
    {"fever_start", SfxVoice::Events, 0.9f, std::nullopt},
    {"fever_end", SfxVoice::Events, 0.8f, std::nullopt},
    {"win", SfxVoice::Events, 1.0f, HapticPreset::RigidImpact},
    {"lose", SfxVoice::Events, 1.0f, std::nullopt},
    {"button_click", SfxVoice::Ui, 0.7f, std::nullopt},
}};

// Indexed by Sfx like the cues. A missing entry would still compile and leave a null name at the
// end, so a new sound needs a row in both tables.
constexpr std::array<const char*, kSfxCount> kSfxNames{
    "CellPop", "ChainSelect", "BombBlast", "Shot",     "Hit", "PlayerHurt", "LevelUp",
    "PerkChosen", "FeverStart", "FeverEnd", "Win",   "Lose", "ButtonClick",
};

// In the order of SfxVoice, as are the names below: Pops may sound 4 at once, Blasts 2.
constexpr std::array<int, kSfxVoiceCount> kSfxVoiceLimits{4, 3, 3, 2, 4, 2};
constexpr std::array<const char*, kSfxVoiceCount> kSfxVoiceNames{"Pops", "Shots", "Hits", "Blasts", "Events", "Ui"};

}  // namespace

const SfxCue& CueOf(Sfx sfx) {
    return kSfxCues[size_t(sfx)];
}

const char* SfxName(Sfx sfx) {
    return kSfxNames[size_t(sfx)];
}

int SfxVoiceLimit(SfxVoice voice) {
    return kSfxVoiceLimits[size_t(voice)];
}

// Place 1 gives 0 semitones and pitch 1.0, place 4 gives 2^(3/12), about 1.19, and place 13 or
// later stays at 2.0. Zero and negative places are clamped to 1.0.
float SoundEffects::PopPitch(int place) {
    const int semitones = std::clamp(place - 1, 0, kPopSemitoneCap);
    return std::exp2(float(semitones) / 12.0f);
}

void SoundEffects::Build() {
    // The first voice doubles as the mark that the build has run.
    if (voices[0]) return;
    engine::Engine& e = GetEngine();
    for (size_t v = 0; v < kSfxVoiceCount; ++v) {
        engine::Object& o = e.CreateObject(std::string("Sfx") + kSfxVoiceNames[v], &GetObject());
        auto& source = o.AddComponentWith<engine::AudioSource>([&](engine::AudioSource& s) {
            s.SetPlayOnAwake(false);
            s.SetBus(engine::AudioBus::Effects);
            s.SetMaxOneShots(kSfxVoiceLimits[v]);
        });
        voices[v] = engine::WeakOf(&source);
    }
    engine::Audio* audio = e.GetModule<engine::Audio>();
    if (!audio) return;
    for (size_t i = 0; i < kSfxCount; ++i) clips[i] = audio->LoadClip(kSfxCues[i].clip);
}

void SoundEffects::Play(Sfx sfx, float pitch) {
    const size_t i = size_t(sfx);
    engine::Engine& e = GetEngine();
    const int frame = e.GetTime().frameCount;
    // The first request of a frame wins: a later one is dropped along with its pitch and is not
    // counted. Since lastFrame starts at -1, a sound asked for in frame 0 still plays.
    if (lastFrame[i] == frame) return;
    lastFrame[i] = frame;
    ++counts[i];
    lastPitch[i] = pitch;
    const SfxCue& cue = kSfxCues[i];
    if (engine::AudioSource* voice = voices[size_t(cue.voice)].Get())
        voice->PlayOneShot(clips[i], cue.volume, pitch);
    // Independent of the voice above, so the pulse comes even where no source exists.
    if (cue.pulse)
        if (engine::Haptics* haptics = e.GetModule<engine::Haptics>()) haptics->Play(*cue.pulse);
}

SoundEffects& AddSoundEffects(engine::Engine& e, engine::Object* parent) {
    auto& effects = e.CreateObject("SoundEffects", parent).AddComponent<SoundEffects>();
    effects.Build();
    return effects;
}

void PlaySound(Sfx sfx) {
    if (SoundEffects* s = SoundEffects::Instance()) s->Play(sfx);
}

void PlayChainPop(int placeInChain) {
    if (SoundEffects* s = SoundEffects::Instance()) s->Play(Sfx::CellPop, SoundEffects::PopPitch(placeInChain));
}

void UIClickSound::Awake() {
    engine::ui::Button* button = GetComponent<engine::ui::Button>();
    if (!button) throw std::runtime_error(engine::DescribeComponent(*this) + ": no button on its object to sound for");
    // The button holds this callback, so it captures a weak handle and checks at each click that
    // the component still exists and is enabled.
    button->onClick.Subscribe([self = engine::WeakOf(this)] {
        const UIClickSound* me = self.Get();
        if (me && me->IsActiveAndEnabled()) PlaySound(Sfx::ButtonClick);
    });
}

}  // namespace game
