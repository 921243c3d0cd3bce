// Flies an aimed shot to where its target stood when it was fired, not where the target goes.
#pragma once

#include "game/combat/bullet_component.h"

namespace game {

class BulletMoveToPosition : public BulletComponent {
  public:
    // Despawn on arrival; otherwise the projectile rests on the point until something else ends it.
    bool DespawnAfterTargetReached = false;

    int ExecutionOrder() const override { return BulletBase::MoveOrder; }

  protected:
    void OnInit() override;
    void Update() override;

  private:
    engine::Vec2 targetPosition{};
};

}  // namespace game
