/*
 * Counts an object's life down and destroys the object once it has run out; unDestroy halts the
 * countdown too.
 */
#include "game/board/destroyable_object.h"

#include "engine/core/engine.h"

namespace game {

void DestroyableObject::Start() {
    curLife = lifeTime;
}

void DestroyableObject::FixedUpdate() {
    if (unDestroy) return;
    if (curLife < 0.0f) GetEngine().Destroy(&GetObject());
    curLife -= GetEngine().GetTime().Delta();
}

}  // namespace game
