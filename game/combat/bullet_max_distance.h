// Ends the projectile once it has travelled a set distance, lengthened by the colour's distance
// buff. Distance is measured frame to frame in a straight line, so after a bounce the step counts to
// the mirrored position, not along the edge.
#pragma once

#include "game/combat/bullet_component.h"

namespace game {

class BulletMaxDistance : public BulletComponent {
  public:
    float MaxDistance = 10.0f;

    // MaxDistance with the distance buff of the projectile's colour, read now.
    float FinalDistance() const;

    int ExecutionOrder() const override { return BulletBase::OtherOrder; }

  protected:
    void OnInit() override;
    void Update() override;

  private:
    float distance = 0.0f;
    engine::Vec2 prevPosition{};
};

}  // namespace game
