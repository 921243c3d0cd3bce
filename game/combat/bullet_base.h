// A projectile: the data of one shot (colour, damage share, speed, size, target or direction) and
// four events. The base neither moves, hits nor expires by itself; the BulletComponent behaviours on
// the same object do, in three bands of the frame: movement, then attack, then lifetime and effects.
// A player attack creates a copy of a projectile template, calls one of the two Init operations, and
// the components carry on until one of them calls Despawn. Projectiles are never pooled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/cell_color.h"
#include "game/common/event.h"
#include "game/combat/monster.h"
#include "game/common/perk_effect_type.h"

namespace game {

class BuffModel;

// The monsters a projectile has hit in its current pass, by object id (ids are never reused, so a
// monster that dies meanwhile cannot be mistaken for another). Small: a projectile meets few monsters.
class MonsterSet {
  public:
    bool Contains(const Monster& monster) const;
    void Add(const Monster& monster);
    void Clear() { ids.clear(); }
    int Count() const { return int(ids.size()); }

  private:
    std::vector<uint64_t> ids;
};

class BulletBase : public engine::Component {
  public:
    static constexpr int MoveOrder = 10;
    static constexpr int AttackOrder = 20;
    static constexpr int OtherOrder = 30;

    // The monster this projectile flies to; null for a direction shot, once the attack components are
    // done with it, and as soon as it is no target any more (dead, or gone back to its pool).
    Monster* Target() const;
    void SetTarget(Monster* monster);
    // Of unit length, or zero.
    engine::Vec2 Direction() const { return direction; }
    void SetDirection(engine::Vec2 value) { direction = value; }

    // --- authored on the template ---
    engine::Weak<engine::Object> Renderer;  // the visual child: scaled at Init, hidden at Despawn
    game::CellColor CellColor = game::CellColor::Normal;  // whose buffs apply
    PerkEffectType CustomDamageBuffType = PerkEffectType::None;
    float DamageMultiplier = 1.0f;  // share of the player's basic attack value
    float Speed = 5.0f;             // world units per second of game time, before buffs
    float Size = 0.2f;              // radius of the hit circle, before buffs
    float DespawnDelay = 0.0f;      // seconds from Despawn to removal; <= 0 removes at once

    Event<> onInit;
    Event<> onDespawn;
    Event<> onHit;                  // each time the projectile damages a monster
    Event<engine::Vec2> onReflect;  // each bounce off a board edge, with the point on the edge

    // The projectile has finished; the components stop acting on it (all but homing movement).
    bool Despawned() const { return despawned; }
    MonsterSet AttackedMonsters;

    // Read from the battle's buffs each time.
    float TotalDamageMultiplier() const;
    float FinalSize() const;
    float FinalSpeed() const;

    // Aimed shot at a monster.
    void Init(Monster* target);
    // Direction shot; a direction too short to normalise leaves the projectile standing.
    void Init(engine::Vec2 direction);
    // Hides the visual, raises onDespawn and removes the object (after DespawnDelay). Acts once.
    void Despawn();
    // One frame's step toward a point; true when the point is reached in this step (the projectile is
    // then exactly on it).
    bool MoveTo(engine::Vec2 target);

  private:
    void ScaleRenderer();

    MonsterHandle target;
    engine::Vec2 direction{};
    bool despawned = false;
};

}  // namespace game
