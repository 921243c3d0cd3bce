// Stands in for the player's attacks in the board-only scene: spends the basic-attack stack during
// the attack phase at a steady rate, so the turn cycle goes on without monsters or projectiles.
#pragma once

#include "engine/core/component.h"

namespace game {

class StandInAttack : public engine::Component {
  public:
    float ShotsPerSecond = 80.0f;

  protected:
    void Update() override;

  private:
    float owed = 0.0f;
};

}  // namespace game
