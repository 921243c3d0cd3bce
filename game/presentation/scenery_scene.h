// The battle area's scenery: a backdrop behind the monsters, fish drifting through it, and notes
// rising around the hero, all tinted by the stage (StageColor); the hero's own pictures join
// StageColor::CatSprite once the hero is built.
#pragma once

#include <array>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/stage_color.h"

namespace engine {
class Engine;
}

namespace game {

inline constexpr const char* kBattleBackdropSprite = "presentation/battle_backdrop.svg";
inline constexpr const char* kSceneryFishSprite = "presentation/fish.svg";
inline constexpr const char* kSceneryNoteSprite = "presentation/note.svg";

// Where the hero stands: just above the middle strip, in the battle area's centre.
inline constexpr engine::Vec2 kHeroPosition{0.0f, 0.9f};

// The backdrop and the drifting fish have a sorting layer of their own under everything else: the
// monsters of layer 0 sort by height with orders down to the thousands below zero.
inline constexpr int kSceneryLayer = -1;
inline constexpr int kBackdropSorting = 0;
inline constexpr int kFishSorting = 1;
// The hero's notes and leaping fish, in layer 0 over the monsters that reach it.
inline constexpr int kSoundBackSorting = 3;
inline constexpr int kSoundFrontSorting = 5;

struct Scenery {
    engine::Weak<StageColor> stageColor;
    engine::Weak<engine::SpriteRenderer> background;
    engine::Weak<engine::ParticleSystem> fish1, fish2, sound1, sound2;
};

// Builds the scenery under root while a scene is being built.
Scenery AddScenery(engine::Engine& engine, engine::Object& root);

}  // namespace game
