// The battle's effects around the hero: the burst where the basic attack's last shot leaves, and the
// looks of the two objects the turn cycle shows while a fever lasts (the fire along the battle's
// lower edge and the glowing frame around the board).
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace game {

struct BoardLayout;

inline constexpr const char* kAttackEndVfxTemplate = "AttackEndVfx";
inline constexpr float kAttackEndVfxSeconds = 0.7f;
// From the player's projectile anchor to the burst: just over the hero's head, where the shots fly
// off (the hero stands on the HUD, over the world, and would hide it lower down).
inline constexpr engine::Vec2 kAttackEndVfxOffset{0.0f, 2.3f};

// Registers the burst, authored at `shotOrigin` (the player's projectile anchor) plus
// kAttackEndVfxOffset; copies keep that place.
void RegisterHeroEffectTemplates(engine::Engine& engine, engine::Vec2 shotOrigin);

// Gives the fever fire its flames beside the hero and along the battle's lower edge, around the
// projectile anchor.
void DressFeverFire(engine::Engine& engine, engine::Object& fire, engine::Vec2 shotOrigin);
// Gives the fever cell panel a pulsing frame just inside the board's walls, floor and lid.
void DressFeverCellPanel(engine::Engine& engine, engine::Object& panel, const BoardLayout& layout);

}  // namespace game
