// The time left in the fever phase.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/slider.h"
#include "game/ui/hud_order.h"

namespace game {

class UIFeverTimeBar : public engine::Component {
  public:
    engine::Weak<engine::ui::Slider> slider;

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;
};

}  // namespace game
