/*
 * Sets up two looping music sources, one for the main theme and one for the fever theme, and a
 * MusicManager that holds both. The meter sits beside the main source, the turn manager's fever
 * hook is pointed at the music manager, and the sound effects are added last. Neither source plays
 * on awake. The main clip is handed to the manager, while the fever clip is set on its source
 * directly.
 */
#include "game/presentation/sound_scene.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/battle/battle_scene_core.h"
#include "game/battle/turn_manager.h"
#include "game/presentation/music_manager.h"
#include "game/sound/sound_effects.h"
#include "game/presentation/sound_visualize.h"

namespace game {

namespace {

constexpr const char* kMainThemeClip = "main_theme";
constexpr const char* kFeverThemeClip = "fever_theme";

engine::AudioSource& AddMusicSource(engine::Object& o) {
    return o.AddComponentWith<engine::AudioSource>([](engine::AudioSource& s) {
        s.SetPlayOnAwake(false);
        s.SetBus(engine::AudioBus::Music);
        s.SetLoop(true);
    });
}

}  // namespace

BattleSound AddBattleSound(engine::Engine& e, engine::Object& root, const BattleCore& core) {
    BattleSound sound;
    engine::Audio* audio = e.GetModule<engine::Audio>();

    engine::Object& music = e.CreateObject("Music", &root);
    engine::AudioSource& main = AddMusicSource(music);
    // The fever source gets an object of its own, so the meter on the music object, which looks
    // for a source beside itself, finds the main one.
    engine::Object& feverObject = e.CreateObject("FeverMusic", &music);
    engine::AudioSource& fever = AddMusicSource(feverObject);
    // Silent until a fever fades it in.
    fever.SetVolume(0.0f);
    if (audio) fever.SetClip(audio->LoadClip(kFeverThemeClip));
    auto& manager = music.AddComponentWith<MusicManager>([&](MusicManager& m) {
        m.audioSource = engine::WeakOf(&main);
        m.feverMusicSource = engine::WeakOf(&fever);
        if (audio) m.mainBGM = audio->LoadClip(kMainThemeClip);
    });
    sound.music = engine::WeakOf(&manager);
    sound.mainMusic = engine::WeakOf(&main);
    sound.feverMusic = engine::WeakOf(&fever);
    sound.meter = engine::WeakOf(&music.AddComponent<SoundVisualize>());

    if (TurnManager* turns = core.turns.Get()) {
        // The hook holds a weak handle, so a fever that starts after the music manager is gone
        // does nothing. Without a turn manager no hook is set, and the music is still built.
        turns->Links.StartFeverMusic = [weak = sound.music] {
            if (MusicManager* m = weak.Get()) m->StartFever();
        };
    }
    sound.effects = engine::WeakOf(&AddSoundEffects(e, &root));
    return sound;
}

}  // namespace game
