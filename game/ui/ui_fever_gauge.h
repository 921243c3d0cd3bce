// The fever gauge with its ready marker, and the fever button's action: in the player's phase with
// a full gauge it starts the fever and empties the gauge; otherwise it says why not with a notice.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"
#include "game/ui/hud_order.h"

namespace game {

class UIFeverGauge : public engine::Component {
  public:
    engine::Weak<engine::ui::Slider> slider;
    engine::Weak<engine::Object> OnObj;
    // Where the "not now" notices appear (they need a place in the UI to be seen); empty: at the
    // top of the scene.
    engine::Weak<engine::Object> noticeParent;

    // Bound to the fever button's click.
    void OnClickFeverButton();

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;
};

}  // namespace game
