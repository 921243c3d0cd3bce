// Ends the projectile after a set flight time.
#pragma once

#include "game/combat/bullet_component.h"

namespace game {

class BulletDuration : public BulletComponent {
  public:
    float Duration = 1.0f;  // seconds of game time

    int ExecutionOrder() const override { return BulletBase::OtherOrder; }

  protected:
    void Update() override;

  private:
    float time = 0.0f;
};

}  // namespace game
