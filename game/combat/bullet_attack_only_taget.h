// Strikes only its target, on contact, optionally having booked the damage on it when fired so
// later shots pass over a monster it will kill. With the colour's penetration it then flies on and
// sweeps its path like the basic attack for that many more monsters, never its first target again.
#pragma once

#include <vector>

#include "game/combat/bullet_component.h"

namespace game {

class Monster;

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
    void GiveBookingBack(BulletBase& b);

    int damage = 0;
    int penetrateCount = 0;
    engine::Vec2 prevPosition{};
    engine::Weak<Monster> originalTarget;
    bool reserved = false;
    std::vector<Monster*> tempList;
};

}  // namespace game
