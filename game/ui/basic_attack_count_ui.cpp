/*
 * Copies the model's basicAttackStack into the label every frame; with no model the last text
 * stays.
 */
#include "game/ui/basic_attack_count_ui.h"

#include <string>

#include "game/battle/battle_model.h"

namespace game {

void BasicAttackCountUI::Update() {
    const BattleModel* model = BattleModel::Instance();
    if (!model) return;
    if (auto* t = text.Get()) t->text = std::to_string(model->basicAttackStack);
}

}  // namespace game
