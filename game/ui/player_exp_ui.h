// Progress towards the next experience level.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/slider.h"
#include "game/ui/hud_order.h"

namespace game {

class PlayerExpUI : public engine::Component {
  public:
    engine::Weak<engine::ui::Slider> slider;

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;
};

}  // namespace game
