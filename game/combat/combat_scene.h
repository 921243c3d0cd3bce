// The combat pieces of the battle scene, for the scene builder: the battle area (board, monster
// pools, wave generator), the player's attacks, and the two questions the battle model asks of them
// to declare a win.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/cell_color.h"
#include "game/combat/monster_template_data.h"

namespace engine {
class Engine;
}

namespace game {

class BattleBoard;
class BattleModel;
class ColorAttack;
class MonsterContainer;
class PlayerBasicAttack;
class StageWaveGenerator;

struct CombatArea {
    engine::Weak<BattleBoard> board;
    engine::Weak<MonsterContainer> monsters;
    engine::Weak<StageWaveGenerator> waves;
    engine::Weak<engine::Object> centerAnchor;
};

// Adds the battle board, the monster pools and the wave generator under root. Use the battle core's
// root: a boss onboarding cut short by the end of the scene can then still give back its input block,
// because the battle model goes with the same tree.
CombatArea AddCombatArea(engine::Engine& engine, engine::Object& root, const BattleAreaData& area);

struct PlayerAttackSetup {
    engine::Vec2 SpawnAnchor{0.0f, -0.3f};  // where every projectile of the player starts
    std::string BasicPrefab;                // the basic attack's projectile template
    std::string AttackEndVfx;               // shown when the stack has been fired empty; may be empty
    std::function<void()> FinalAttack;      // the character's final attack; may be empty
    struct Colour {
        CellColor Color = CellColor::Blue;
        std::string BulletPrefab;
        engine::Weak<engine::Object> UiPrefab;  // the colour's HUD widget, whose animator gets "Attack"
    };
    std::vector<Colour> Colours;
};

struct PlayerAttacks {
    engine::Weak<engine::Object> spawnAnchor;
    engine::Weak<PlayerBasicAttack> basic;
    std::vector<engine::Weak<ColorAttack>> colours;
};

PlayerAttacks AddPlayerAttacks(engine::Engine& engine, engine::Object& root, const PlayerAttackSetup& setup);

// Answers the battle model's win check: every wave spawned, no monster listed.
void LinkCombat(BattleModel& model, const CombatArea& area);

}  // namespace game
