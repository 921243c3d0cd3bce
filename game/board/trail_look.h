// The look of an energy trail: a glowing head and a ribbon in the carried colour; on arrival the
// head flares and fades and the ribbon stops growing, while the object waits to be removed.
#pragma once

#include "engine/core/component.h"

namespace engine {
class SpriteRenderer;
class TrailRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class FxTrail;

class TrailLook : public engine::Component {
  public:
    float FlareSeconds = 0.25f;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    FxTrail* trail = nullptr;  // all on this object's subtree, which lives and dies together
    engine::SpriteRenderer* head = nullptr;
    engine::TrailRenderer* ribbon = nullptr;
    engine::ParticleSystem* burst = nullptr;
    float sinceArrival = -1.0f;
    float headSize = 0.0f;
};

}  // namespace game
