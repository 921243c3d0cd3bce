// The base of every projectile behaviour. It serves the BulletBase on its own object and hears the
// projectile's four events through the virtual hooks, subscribed at creation and unsubscribed at
// destruction.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/combat/bullet_base.h"

namespace game {

class BulletComponent : public engine::Component {
  public:
    // Serves another projectile than the one on its own object; only before the object wakes.
    void SetBullet(BulletBase* value) { bullet = engine::WeakOf(value); }
    BulletBase* Bullet() const { return bullet.Get(); }

  protected:
    virtual void OnInit() {}
    virtual void OnDespawn() {}
    virtual void OnHit() {}
    virtual void OnReflect(engine::Vec2 position) {}

    void Awake() override;
    void OnDestroy() override;

    // The projectile this component serves, while it exists.
    engine::Weak<BulletBase> bullet;

  private:
    int initToken = 0;
    int despawnToken = 0;
    int hitToken = 0;
    int reflectToken = 0;
};

}  // namespace game
