// Calms one scenery particle system while the player asks for reduced motion: its bursts stop and
// its particles drift slowly without falling or rising, so the scenery stays in view but still.
// Gives the authored motion back when the wish is withdrawn. Add it after the particle system.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class GameSettings;

class ReducedSceneryMotion : public engine::Component {
  public:
    static constexpr float kCalmSpeedShare = 0.2f;

    bool Calm() const { return calm; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Before the particle system's own step, which fires the bursts.
    int ExecutionOrder() const override { return -1; }

  private:
    void Follow();

    engine::ParticleSystem* particles = nullptr;  // on this object, which it lives and dies with
    const GameSettings* settings = nullptr;       // the engine's, which outlives every object
    float speedMin = 0.0f, speedMax = 0.0f, gravity = 0.0f;
    std::vector<int> burstCounts;  // as authored; sized once when it wakes
    bool calm = false;
};

}  // namespace game
