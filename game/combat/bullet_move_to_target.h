// Homes in on the projectile's target, following it as it walks. Without a target (none given, or
// let go by an attack component) it flies straight on in its last direction. It keeps moving after
// Despawn, so a projectile whose removal is delayed drifts on with its trail.
#pragma once

#include "game/combat/bullet_component.h"

namespace game {

class BulletMoveToTarget : public BulletComponent {
  public:
    int ExecutionOrder() const override { return BulletBase::MoveOrder; }

  protected:
    void Update() override;
};

}  // namespace game
