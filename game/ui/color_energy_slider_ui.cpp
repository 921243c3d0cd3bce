#include "game/ui/color_energy_slider_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "game/battle/battle_model.h"

namespace game {

int ColorEnergySliderUI::RequiredEnergy(int maxValue, int requiredGaugePercent) {
    // The factor first, exactly as the colour attack computes it, so the bar is full in the very
    // frame the attack can fire (single-precision results differ with the order of operations).
    const float factor = float(100 + requiredGaugePercent) / 100.0f;
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
    return int(std::nearbyint(factor * float(maxValue)));
}

void ColorEnergySliderUI::Update() {
    BattleModel* model = BattleModel::Instance();
    if (!model) return;

    const int level = model->Links.PerkLevel ? model->Links.PerkLevel(color) : 0;
    if (auto* unlock = onOffUnlock.Get()) unlock->OnOff(level > 0);

    engine::ui::Slider* s = slider.Get();
    const ColorEnergy* energy = model->EnergyOf(color);
    if (!energy) {
        if (s) s->SetValue(0.0f);
        return;
    }
    const int required = RequiredEnergy(energy->MaxValue, model->BuffModel().RequiredGaugePercent[color]);
    if (auto* count = countText.Get()) count->GetObject().SetActive(false);
    // A need buffed down to 0 reads as full (the division gives infinity, clamped to 1).
    const float value = float(energy->CurValue) / float(required);
    if (s) s->SetValue(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f));
}

}  // namespace game
