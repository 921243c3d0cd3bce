// One enemy unit. Taken from its template's pool by MonsterContainer, placed by the wave generator,
// it walks down the battle board in the enemy phase and strikes the player from the board's bottom
// edge. Projectiles damage it through Hit and slow it through Slow; aimed projectiles book their
// damage on it first (ReserveAttack / ReleaseReserve) so later shots skip a monster that is already
// as good as dead. A dead monster stays enabled and listed until the last live booking is given
// back; only then are its experience and kill counted and it returns to its pool.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/scene_binding.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/state_facade.h"
#include "engine/pool/object_pool.h"
#include "game/common/turn.h"
#include "game/combat/world_position_cache.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Monster;
using MonsterPool = engine::ObjectPool<Monster*>;

class Monster : public engine::Component, public engine::AnimationEventReceiver {
  public:
    static constexpr float kAttackZone = 0.1f;  // height above the board's bottom edge that starts strikes
    static constexpr float kHitFlashSeconds = 0.25f;
    static constexpr engine::Color kHitColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kSlowColor{0.7f, 0.5f, 1.0f, 1.0f};

    Monster();

    // --- authored on the template ---
    float MoveSpeed = 1.0f;     // board units per second of game time
    int MaxHpBasic = 10;        // before the wave's multiplier
    int AttackDamageBasic = 1;  // one strike on the player
    float AttackPeriod = 1.0f;  // enemy-phase seconds between strikes
    float size = 0.3f;          // body radius that projectiles test against
    bool useMonsterFixedSpawnPoint = false;
    engine::Vec2 SpawnPoint{};  // offset from the wave generator's centre anchor
    bool useBossNotice = false;
    std::string BossNotice;  // template of the notice shown when this monster spawns
    bool useFeverOnboard = false;
    bool showHpBarOnSpawn = false;
    engine::Weak<engine::Object> HpPrefab;  // the hit-point bar child; every monster has one
    std::string destroyVfx;                 // effect template at the release; empty for none
    std::string attackVfx;                  // effect template at each strike; empty for none

    // --- set by the pools, the wave generator and the battle ---
    std::weak_ptr<MonsterPool> Pool;  // where Release returns the monster
    float HpMultiplier = 1.0f;
    int CurHp = 0;
    int Exp = 0;
    int SlowTurn = 0;
    int ReservedDamage = 0;
    // The objects holding a booking, each once. A member whose object has been destroyed no longer
    // holds.
    std::vector<engine::Weak<engine::Object>> ReservedObjs;

    // HpMultiplier x MaxHpBasic in single precision, truncated toward zero.
    int MaxHp() const;
    // The booked damage covers the hit points left.
    bool ReservedDead() const { return ReservedDamage >= CurHp; }
    // What every attack may aim at: a monster in play (enabled, so listed) with hit points left. A
    // dead monster that bookings still keep listed is none.
    bool IsTarget() const;
    // A target not already booked to die.
    bool IsOpenTarget() const { return IsTarget() && !ReservedDead(); }
    // Rises each time the monster goes back to its pool, so a handle taken in one life never
    // answers for the monster the pool hands out next.
    uint32_t PoolLife() const { return life; }

    // Prepares a monster taken from its pool.
    void Init();
    // Damage (negative heals, never above MaxHp). A monster at 0 hit points ignores hits.
    void Hit(int damage);
    // Keeps the monster slowed for at least `turn` more ends of the enemy phase.
    void Slow(int turn);
    // Books `value` damage; obj (may be null) holds the booking until it gives it back.
    void ReserveAttack(int value, engine::Object* obj);
    // Gives a booking back and releases the monster when it is dead and no live holder is left.
    void ReleaseReserve(engine::Object* obj, int damage);
    void CheckRelease();
    // One strike on the player; called by the "Attack" animation at the moment the blow lands.
    void DoAttack();

    // What the sprite shows: the tint and the sorting order the monster last set.
    engine::Color Tint() const { return tint; }
    int SortingOrder() const { return sortingOrder; }
    // The body's picture (null before the template builder or Awake has found it).
    const engine::SpriteRenderer* Body() const { return renderer.Get(); }
    // Where the body's picture is drawn in the world (x, y: its bottom-left corner); an empty
    // rectangle at the monster's position when it has no body.
    engine::Rect DrawnRect() const;
    // Lower monsters are drawn in front: y x -1000, truncated toward zero.
    int GetOrder() const;
    // The object's world position, kept between moves of the monster or its parents: every
    // projectile's sweep reads it each frame.
    engine::Vec2 WorldPosition() const { return worldPosition.Get(GetObject()); }
    // The template builder names the animator and the body's sprite; left unset, the first of each on
    // the object or its children is used.
    void SetParts(engine::Weak<engine::Animator> animatorPart,
                  engine::Weak<engine::SpriteRenderer> rendererPart);

    // Every enabled monster of the current engine's scene, in the order they were enabled; the list
    // starts empty with each scene.
    static inline engine::SceneList<Monster*> MonsterContainer;
    static std::vector<Monster*>& GetMonsterContainer() { return MonsterContainer.Get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void TurnStep();
    void UpdateMove(float deltaTime);
    void UpdateAttack(float deltaTime);
    void Release();
    bool HasLiveHolder() const;

    engine::Weak<engine::Animator> animator;
    engine::Weak<engine::SpriteRenderer> renderer;
    engine::Weak<engine::Object> hpBarFill;
    float redTime = 0.0f;
    Turn prevTurn = Turn::Enemy;
    // Not reset by Init: a monster taken again from its pool goes on with its old countdown.
    float attackTime = 0.0f;
    engine::Color tint = engine::Color::White();
    int sortingOrder = 0;
    bool released = false;
    uint32_t life = 0;
    mutable WorldPositionCache worldPosition;
};

// A reference to one life of a monster. Pooled monsters are never destroyed, so a plain weak handle
// would go on answering for a monster that died and went back to its pool, and then for whatever
// monster the pool hands out next from the same object.
class MonsterHandle {
  public:
    MonsterHandle() = default;
    explicit MonsterHandle(Monster* monster);

    // The monster of that life, dead or alive, or null once it has been released or destroyed. For
    // giving back what was booked on it in that life.
    Monster* Get() const;
    // The monster while it is a target (Monster::IsTarget), or null.
    Monster* Target() const;
    void Reset() { *this = MonsterHandle(); }

    bool operator==(const MonsterHandle& o) const = default;

  private:
    engine::Weak<Monster> monster;
    uint32_t life = 0;
};

}  // namespace game
