// Strikes only its target, on contact, optionally having booked the damage on it when fired so
// later shots pass over a monster it will kill. With the colour's penetration it then flies on and
// sweeps its path like the basic attack for that many more monsters, never its first target again.
#pragma once

#include <vector>

#include "game/combat/bullet_component.h"
#include "game/combat/monster.h"

namespace game {

class BulletAttackOnlyTaget : public BulletComponent {
  public:
    bool ReservedAttack = true;

    static float LineToPointSquare(engine::Vec2 start, engine::Vec2 end, engine::Vec2 point);

    int ExecutionOrder() const override { return BulletBase::AttackOrder; }

  protected:
    void OnInit() override;
    void OnDespawn() override;
    void Update() override;

  private:
    void EndTarget(BulletBase& b);
    void GiveBookingBack();

    int damage = 0;
    int penetrateCount = 0;
    engine::Vec2 prevPosition{};
    MonsterHandle originalTarget;
    bool reserved = false;
    // The life of the monster the booking was made on: the booking goes back to that life only,
    // never to the monster its pool hands out next.
    MonsterHandle booked;
    std::vector<Monster*> tempList;
};

}  // namespace game
