#include "game/ui/player_exp_ui.h"

#include "game/battle/battle_model.h"

namespace game {

void PlayerExpUI::Update() {
    BattleModel* model = BattleModel::Instance();
    if (!model) return;
    const ExpModel& exp = model->ExpModel();
    if (auto* s = slider.Get()) s->SetValue(float(exp.Exp()) / float(exp.MaxExp()));
}

}  // namespace game
