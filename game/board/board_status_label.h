// A line of text over the board-only scene: the phase, the touches left, the attack stack and the
// trails in flight, where the battle display would be.
#pragma once

#include "engine/core/component.h"

namespace game {

class BoardStatusLabel : public engine::Component {
  protected:
    void Update() override;
};

}  // namespace game
