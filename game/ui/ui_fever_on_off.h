// Fever decorations: OnObj is shown during the fever phase and OffObj the rest of the time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/ui/hud_order.h"

namespace game {

class UIFeverOnOff : public engine::Component {
  public:
    engine::Weak<engine::Object> OnObj;
    engine::Weak<engine::Object> OffObj;

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;
};

}  // namespace game
