// The projectile's own effects: one for its first hit, another for every later hit (a shot passing
// through), and one where it ends. Any of them may be left empty.
#pragma once

#include <string>

#include "game/combat/bullet_component.h"

namespace game {

class BulletVfx : public BulletComponent {
  public:
    std::string DestroyVfx;
    std::string HitFirstVfx;
    std::string HitPenetrateVfx;

  protected:
    void OnDespawn() override;
    void OnHit() override;

  private:
    void Spawn(const std::string& templateName);

    bool isFirst = true;
};

}  // namespace game
