/*
 * Each update divides the turn manager's current turn time by the fever length in the battle's
 * constants and hands the slider that ratio.
 */
#include "game/ui/ui_fever_time_bar.h"

#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"

namespace game {

void UIFeverTimeBar::Update() {
    const BattleModel* model = BattleModel::Instance();
    const TurnManager* turns = TurnManager::Instance();
    if (!model || !turns) return;
    if (auto* s = slider.Get()) s->SetValue(turns->TurnTime() / model->GameConstants.FeverTime);
}

}  // namespace game
