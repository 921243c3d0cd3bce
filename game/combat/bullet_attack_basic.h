// Damages every monster the projectile's path touches, each once per pass (a bounce starts a new
// pass), optionally slowing it, until the hit allowance (MaxCount plus the colour's penetration) is
// spent. MaxCount 0 or less never uses the projectile up.
#pragma once

#include <vector>

#include "game/combat/bullet_component.h"

namespace game {

class Monster;

class BulletAttackBasic : public BulletComponent {
  public:
    int MaxCount = 1;
    int SlowTurn = 0;  // enemy phases of slow given with each hit; 0 for none

    static float LineToPointSquare(engine::Vec2 start, engine::Vec2 end, engine::Vec2 point);

    int ExecutionOrder() const override { return BulletBase::AttackOrder; }

  protected:
    void OnInit() override;
    void Update() override;

  private:
    engine::Vec2 prevPosition{};
    int remainHitCount = 0;
    std::vector<Monster*> tempList;
};

}  // namespace game
