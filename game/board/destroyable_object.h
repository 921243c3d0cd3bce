// Timed self-removal for short-lived effect objects. The life counts down in physics steps, so an
// effect disappears at the first step that finds its life below 0: one to two steps after lifeTime.
#pragma once

#include "engine/core/component.h"

namespace game {

class DestroyableObject : public engine::Component {
  public:
    bool unDestroy = false;  // never removes itself
    float lifeTime = 1.0f;   // game seconds

    float CurLife() const { return curLife; }

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    float curLife = 0.0f;
};

}  // namespace game
