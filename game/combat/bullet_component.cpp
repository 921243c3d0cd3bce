/*
 * Awake ties the four hooks to the projectile's events, and OnDestroy unties them with the tokens
 * kept in between.
 */
#include "game/combat/bullet_component.h"

#include <stdexcept>

#include "engine/core/object.h"

namespace game {

void BulletComponent::Awake() {
    // A projectile given through SetBullet beforehand is kept; otherwise the one on this object is
    // taken.
    if (!bullet) bullet = engine::WeakOf(GetComponent<BulletBase>());
    BulletBase* b = bullet.Get();
    if (!b) throw std::logic_error("a projectile behaviour needs a BulletBase on its object");
    initToken = b->onInit.Subscribe([this] { OnInit(); });
    despawnToken = b->onDespawn.Subscribe([this] { OnDespawn(); });
    hitToken = b->onHit.Subscribe([this] { OnHit(); });
    reflectToken = b->onReflect.Subscribe([this](engine::Vec2 p) { OnReflect(p); });
}

void BulletComponent::OnDestroy() {
    BulletBase* b = bullet.Get();
    // The events are members of the projectile, so once it is gone nothing is left to unsubscribe
    // from.
    if (!b) return;
    b->onInit.Unsubscribe(initToken);
    b->onDespawn.Unsubscribe(despawnToken);
    b->onHit.Unsubscribe(hitToken);
    b->onReflect.Unsubscribe(reflectToken);
}

}  // namespace game
