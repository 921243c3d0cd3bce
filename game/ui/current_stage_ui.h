// "STAGE n" for the stage being played, optionally kept next to a target object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "game/ui/hud_order.h"

namespace game {

class CurrentStageUI : public engine::Component {
  public:
    engine::Weak<engine::ui::Label> currentStageText;
    engine::Weak<engine::Object> target;  // may be empty
    engine::Vec2 offset{};                // UI units from the target

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Start() override;
    void Update() override;

  private:
    // The offset that keeps the label where it is now, for authoring.
    void CalcOffset();
};

}  // namespace game
