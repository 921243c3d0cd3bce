// The player's hit points as a bar and a number.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "game/ui/hud_order.h"

namespace game {

class PlayerHpUI : public engine::Component {
  public:
    engine::Weak<engine::ui::Slider> slider;
    engine::Weak<engine::ui::Label> text;

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;
};

}  // namespace game
