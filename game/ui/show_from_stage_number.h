// Hides its own object on stages before ShowStageNumber (counted from 1). Once hidden it no longer
// looks, so it stays hidden for the rest of the battle.
#pragma once

#include "engine/core/component.h"
#include "game/ui/hud_order.h"

namespace game {

class ShowFromStageNumber : public engine::Component {
  public:
    int ShowStageNumber = 1;

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;
};

}  // namespace game
