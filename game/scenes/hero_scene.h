// The presentation pieces of the battle scene: the trigger machine, the hero cat standing in the
// HUD's hero slot with its animator, the hit-point bar's animator, the effects around the hero and
// the looks of the fever's fire and cell panel; and the hooks that carry the battle's moments to
// them (the battle model's hit and result, the fever start, the board's chains and bombs).
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Animator;
class Engine;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace game {

struct BattleScene;
struct BattleSceneData;
class HeroFade;
class HeroRig;
class PlayerAnimator;
class TriggerMachine;

struct HeroPieces {
    engine::Weak<TriggerMachine> triggers;
    engine::Weak<PlayerAnimator> character;
    engine::Weak<engine::Animator> heroAnimator;
    engine::Weak<engine::Animator> hpBarAnimator;
    engine::Weak<HeroRig> rig;
    engine::Weak<HeroFade> fade;
    // The pictures of the cat's fur, which the stage tints (StageColor::CatSprite).
    std::vector<engine::Weak<engine::ui::Graphic>> fur;
};

// Registers the templates these pieces create copies of; once per engine, with the battle's others.
void RegisterHeroTemplates(engine::Engine& engine, engine::Vec2 shotOrigin);

// Adds the pieces to a battle scene being built, once its core, board, HUD and attacks are there.
HeroPieces AddHero(engine::Engine& engine, BattleScene& scene, const BattleSceneData& data);

// The basic attack's final shot: the hero's final attack, through the trigger machine.
void HeroFinalAttack();

}  // namespace game
