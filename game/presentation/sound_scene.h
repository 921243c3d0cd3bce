// The battle's sound: the music with its fever hand-over, a meter on the music, and the scene's
// sound effects, added under the battle's root and wired to the turn cycle.
#pragma once

#include "engine/core/handle.h"

namespace engine {
class Engine;
class Object;
class AudioSource;
}  // namespace engine

namespace game {

struct BattleCore;
class MusicManager;
class SoundEffects;
class SoundVisualize;

struct BattleSound {
    engine::Weak<MusicManager> music;
    engine::Weak<engine::AudioSource> mainMusic, feverMusic;
    engine::Weak<SoundVisualize> meter;
    engine::Weak<SoundEffects> effects;
};

// Without an audio module the pieces are there but silent. Throws engine::AudioDefinitionError
// naming the file of a missing or broken sound.
BattleSound AddBattleSound(engine::Engine& engine, engine::Object& root, const BattleCore& core);

}  // namespace game
