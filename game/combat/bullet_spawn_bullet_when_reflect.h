// On each bounce off the board, fires an aimed shot from the bounce point at the monster nearest to
// it that is not already booked to die. Usually behind a perk gate.
#pragma once

#include <string>

#include "game/combat/bullet_component.h"
#include "game/common/perk_effect_type.h"

namespace game {

class BulletSpawnBulletWhenReflect : public BulletComponent {
  public:
    std::string spawnBullet;  // projectile template; required
    PerkEffectType UnlockBy = PerkEffectType::None;

    int ExecutionOrder() const override { return BulletBase::OtherOrder; }

  protected:
    void OnReflect(engine::Vec2 position) override;
};

}  // namespace game
