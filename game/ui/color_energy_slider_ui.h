// One attack colour's energy towards its next colour attack, and whether the colour has any perk
// yet (the unlock widget is off until it has).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "game/common/cell_color.h"
#include "game/ui/hud_order.h"
#include "lib/ui/on_off_base.h"

namespace game {

class ColorEnergySliderUI : public engine::Component {
  public:
    engine::Weak<engine::ui::Slider> slider;
    CellColor color = CellColor::Blue;
    engine::Weak<engine::ui::Label> countText;
    engine::Weak<Nadir::Lib::UI::Common::OnOffBase> onOffUnlock;

    // The energy one attack of a colour needs: maxValue scaled by the colour's needed-energy buff,
    // in single precision, rounded to the nearest integer with halves to even (as the attack does).
    static int RequiredEnergy(int maxValue, int requiredGaugePercent);

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;
};

}  // namespace game
