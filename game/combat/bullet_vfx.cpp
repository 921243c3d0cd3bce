#include "game/combat/bullet_vfx.h"

#include "engine/core/engine.h"

namespace game {

void BulletVfx::Spawn(const std::string& templateName) {
    if (!templateName.empty()) GetEngine().Instantiate(templateName, GetObject().Position());
}

void BulletVfx::OnHit() {
    // The first hit counts as the first even when it has no effect of its own.
    Spawn(isFirst ? HitFirstVfx : HitPenetrateVfx);
    isFirst = false;
}

void BulletVfx::OnDespawn() {
    Spawn(DestroyVfx);
}

}  // namespace game
