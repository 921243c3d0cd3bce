// Leaves an object (an effect, an explosion) where the projectile ends.
#pragma once

#include <string>

#include "game/combat/bullet_component.h"

namespace game {

class BulletSpawnAObjWhenDespawn : public BulletComponent {
  public:
    std::string obj;  // template; required

    int ExecutionOrder() const override { return BulletBase::OtherOrder; }

  protected:
    void OnDespawn() override;
};

}  // namespace game
