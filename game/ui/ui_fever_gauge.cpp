/*
 * Shows the battle model's fever gauge as a fraction with a marker once it is full, and answers
 * the button's click.
 */
#include "game/ui/ui_fever_gauge.h"

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"
#include "game/battle/scene_helpers.h"
#include "game/battle/turn_manager.h"

namespace game {

void UIFeverGauge::Update() {
    const BattleModel* model = BattleModel::Instance();
    if (!model) return;
    if (auto* s = slider.Get()) s->SetValue(float(model->FeverGaugeCur) / float(model->FeverGaugeMax));
    SetActive(OnObj, model->FeverGaugeCur >= model->FeverGaugeMax);
}

void UIFeverGauge::OnClickFeverButton() {
    BattleModel* model = BattleModel::Instance();
    TurnManager* turns = TurnManager::Instance();
    if (!model || !turns) return;
    // The phase is checked before the gauge, so a click outside the player's phase with a
    // part-filled gauge gives only the turn notice.
    if (turns->CurrentTurn() != Turn::Player) {
        SpawnTemplate(GetEngine(), model->feverNotice_Not_YourTurn, noticeParent);
        return;
    }
    if (model->FeverGaugeCur < model->FeverGaugeMax) {
        SpawnTemplate(GetEngine(), model->feverNotice_Not_Full, noticeParent);
        return;
    }
    turns->Fever();
    model->SetFeverGauge(0);
}

}  // namespace game
