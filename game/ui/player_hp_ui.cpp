#include "game/ui/player_hp_ui.h"

#include <string>

#include "game/battle/battle_model.h"

namespace game {

void PlayerHpUI::Update() {
    const BattleModel* model = BattleModel::Instance();
    if (!model) return;
    // A maximum of 0 gives NaN, which the slider reads as an empty bar.
    if (auto* s = slider.Get()) s->SetValue(float(model->playerCurHp()) / float(model->playerMaxHp));
    if (auto* t = text.Get()) t->text = std::to_string(model->playerCurHp());
}

}  // namespace game
