/*
 * Steers with MoveTo while the projectile has a target; otherwise steps the object itself, by unit
 * direction times final speed times the frame's seconds.
 */
#include "game/combat/bullet_move_to_target.h"

#include "engine/core/engine.h"
#include "game/combat/monster.h"

namespace game {

void BulletMoveToTarget::Update() {
    BulletBase* b = bullet.Get();
    if (!b) return;
    if (Monster* target = b->Target()) {
        b->MoveTo(target->GetObject().Position());
        return;
    }
    engine::Object& self = GetObject();
    const float dt = GetEngine().GetTime().deltaTime;
    self.SetPosition(self.Position() + b->Direction().Normalized() * (b->FinalSpeed() * dt));
}

}  // namespace game
