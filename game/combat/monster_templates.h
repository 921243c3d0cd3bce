// Builds the monsters' engine templates from the authored monster data. The scene builder calls
// RegisterMonsterTemplates once per engine (combat_scene.h adds the pieces that use them).
#pragma once

#include <memory>

#include "engine/anim/controller.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/combat/monster_template_data.h"

namespace engine {
class Engine;
}

namespace game {

// Names of the parts inside a monster copy.
namespace monster_parts {
inline constexpr const char* kBody = "Body";
inline constexpr const char* kHpBar = "HpBar";
inline constexpr const char* kHpBarFill = "Fill";
}  // namespace monster_parts

// Sorting layers: monsters (ordered by height among themselves), then their bars and effects, then
// notices over everything of the battle area.
inline constexpr int kMonsterLayer = 0;
inline constexpr int kOverlayLayer = 2;
inline constexpr int kNoticeLayer = 4;

// States "Idle", "Walk" (both looping) and "Attack", whose clip calls DoAttack at the strike and
// then returns to "Idle".
std::shared_ptr<const engine::AnimatorController> MakeMonsterController(const MonsterTemplateData& t);

// One monster template under t.Id.
void RegisterMonsterTemplate(engine::Engine& engine, const MonsterTemplateData& t);
// A boss notice template under n.Id.
void RegisterBossNoticeTemplate(engine::Engine& engine, const BossNoticeData& n);
void RegisterMonsterEffectTemplate(engine::Engine& engine, const MonsterEffectData& fx);
// Every template of the data: monsters, notices and effects.
void RegisterMonsterTemplates(engine::Engine& engine, const MonsterData& data);

}  // namespace game
