// Fires the basic-attack stack in the attack and fever phases: one projectile per unit, spaced so a
// stack of any size leaves in one to three seconds, the last after a pause with the character's
// final attack. Each shot flies at the lowest monster not already booked to die, or else at the
// farthest one, which stays held (a booking of 0) while the stack lasts so it cannot be released
// from under the remaining shots.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/combat/monster.h"

namespace game {

class PlayerBasicAttack : public engine::Component {
  public:
    static constexpr float kFinalShotPause = 0.5f;

    struct Settings {
        engine::Weak<engine::Object> spawnAnchor;  // where projectiles are created
        std::string prefab;                        // the basic projectile's template
        std::string attackEndVfx;                  // created when the stack has been fired empty
        // The character's final attack; empty until the scene has a character.
        std::function<void()> FinalAttack;
    };
    void Configure(Settings s) { settings = std::move(s); }

    // Seconds between shots for a stack of this size: `stack` shots take p seconds, where
    // p = 2 log10(stack) - 1 kept within 1 ... 3.
    static float AttackPeriod(int stack);

    // The monster held while the stack is fired, or null.
    Monster* ReservedMonster() const { return reservedMonster.Get(); }
    // Units of the stack fired while no live monster was there, so no projectile left.
    int UnitsWithoutTarget() const { return unitsWithoutTarget; }

  protected:
    void Update() override;

  private:
    void CheckReserve();
    void Spawn();
    static Monster* FindTarget();
    static Monster* FindLastTarget();
    static bool Firing();

    Settings settings;
    float time = 0.0f;
    float period = 0.1f;
    int prevCount = 0;
    int unitsWithoutTarget = 0;
    MonsterHandle reservedMonster;
};

}  // namespace game
