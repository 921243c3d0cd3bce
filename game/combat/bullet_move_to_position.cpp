#include "game/combat/bullet_move_to_position.h"

#include "engine/core/object.h"
#include "game/combat/monster.h"

namespace game {

void BulletMoveToPosition::OnInit() {
    BulletBase* b = bullet.Get();
    if (!b) return;
    // Fired without a target, the shot has nowhere to go and ends where it stands.
    Monster* target = b->Target();
    targetPosition = target ? target->GetObject().Position() : GetObject().Position();
}

void BulletMoveToPosition::Update() {
    BulletBase* b = bullet.Get();
    if (!b || b->Despawned()) return;
    if (b->MoveTo(targetPosition) && DespawnAfterTargetReached) b->Despawn();
}

}  // namespace game
