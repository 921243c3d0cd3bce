/*
 * Copies the battle model's experience into the slider as a fraction of the current maximum, and
 * rewrites the caption when the level changes.
 */
#include "game/ui/player_exp_ui.h"

#include <fmt/format.h>

#include "game/battle/battle_model.h"

namespace game {

void PlayerExpUI::Update() {
    BattleModel* model = BattleModel::Instance();
    if (!model) return;
    const ExpModel& exp = model->ExpModel();
    if (auto* s = slider.Get()) s->SetValue(float(exp.Exp()) / float(exp.MaxExp()));
    if (auto* label = levelText.Get(); label && exp.Level() != shownLevel) {
        shownLevel = exp.Level();
        // The model's level 0 reads "LV 1".
        label->text = LevelCaption(shownLevel + 1);
    }
}

std::string PlayerExpUI::LevelCaption(int level) {
    return fmt::format("LV {}", level);
}

}  // namespace game
