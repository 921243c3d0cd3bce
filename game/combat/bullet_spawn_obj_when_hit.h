// On each of its first Count hits, leaves an object (typically an explosion) at the projectile.
// Behind a perk gate, the count is spent on every hit all the same.
#pragma once

#include <string>

#include "game/combat/bullet_component.h"
#include "game/common/perk_effect_type.h"

namespace game {

class BulletSpawnObjWhenHit : public BulletComponent {
  public:
    std::string obj;  // template; required
    PerkEffectType UnlockBy = PerkEffectType::None;
    int Count = 1;  // hits on which it may act

    int ExecutionOrder() const override { return BulletBase::OtherOrder; }

  protected:
    void OnHit() override;
};

}  // namespace game
