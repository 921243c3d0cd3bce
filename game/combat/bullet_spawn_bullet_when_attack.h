// The split: on each of its first Count hits the projectile sends out a fan of direction shots,
// each turned from its own heading by its entry's angle. Behind a perk gate, the count is spent on
// every hit all the same, so a perk gained late splits only the projectiles fired after it.
#pragma once

#include <vector>

#include "game/combat/bullet_component.h"
#include "game/combat/bullet_spawn_bullet.h"
#include "game/common/perk_effect_type.h"

namespace game {

class BulletSpawnBulletWhenAttack : public BulletComponent {
  public:
    std::vector<BulletSpawnBullet> Bullets;
    PerkEffectType UnlockBy = PerkEffectType::None;
    int Count = 1;  // hits on which it may act

    int ExecutionOrder() const override { return BulletBase::OtherOrder; }

  protected:
    void OnHit() override;
};

}  // namespace game
