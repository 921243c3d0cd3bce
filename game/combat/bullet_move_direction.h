// Flies straight along the projectile's direction. With ReflectOnBoard it bounces off the four edges
// of the battle board: the overshoot is mirrored back inside, the projectile may hit the same
// monsters again, and each bounce raises onReflect with the point on the edge.
#pragma once

#include <string>

#include "game/combat/bullet_component.h"

namespace game {

class BulletMoveDirection : public BulletComponent {
  public:
    bool ReflectOnBoard = false;
    std::string reflectionVfx;  // effect template at each bounce; empty for none

    int ExecutionOrder() const override { return BulletBase::MoveOrder; }

  protected:
    void Update() override;

  private:
    void Bounce(BulletBase& b, engine::Vec2 edgePoint);
};

}  // namespace game
