// Trims the bursts of the particle system on the same object to a few particles while the player
// asks for reduced motion, and gives them back when they no longer do. A pop still shows; a shower of
// sparks does not. Add it after the particle system.
#pragma once

#include <array>

#include "engine/core/component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class GameSettings;

class ReducedMotionBursts : public engine::Component {
  public:
    static constexpr int kMaxBurstParticles = 3;

    bool Trimmed() const { return trimmed; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Before the particle system's own step, which fires the bursts.
    int ExecutionOrder() const override { return -1; }

  private:
    static constexpr size_t kKeptBursts = 4;
    void Follow();

    engine::ParticleSystem* particles = nullptr;  // on this object, which it lives and dies with
    const GameSettings* settings = nullptr;       // the engine's, which outlives every object
    std::array<int, kKeptBursts> authored{};
    size_t kept = 0;
    bool trimmed = false;
};

}  // namespace game
