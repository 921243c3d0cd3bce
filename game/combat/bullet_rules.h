// Small rules shared by the projectile components: reading the battle's buffs, the damage of one
// hit, the perk gate of the effect components, and turning a projectile along its flight.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/perk_effect_type.h"

namespace engine {
class Engine;
}

namespace game {

class BattleModel;
class BuffModel;
class BulletBase;

// The running battle. Throws when there is none: projectiles only live in a battle.
BattleModel& CurrentBattle();
const BuffModel& BattleBuffs();
// The 1 + percent / 100 factor of a percentage bonus, in single precision (percent / 100 + 1).
float PercentFactor(int percent);
// A hit of a projectile: its total damage multiplier times the player's basic attack value,
// truncated toward zero.
int BulletHitDamage(const BulletBase& bullet);
// A gate on a perk effect: None is always open, any other effect once the battle has unlocked it.
bool EffectGateOpen(PerkEffectType unlockBy);
// A copy of a projectile template at position, unrotated, not yet initialised. Throws for an unknown
// template or one without a BulletBase.
BulletBase& SpawnBullet(engine::Engine& engine, const std::string& templateName, engine::Vec2 position);
// Turns the object so that its up axis points along dir; a zero dir leaves it as it is.
void FaceAlong(engine::Object& object, engine::Vec2 dir);

}  // namespace game
