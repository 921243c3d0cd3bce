/*
 * Rebuilds one line of text in each Update from the turn and battle singletons; while either is
 * absent, the label keeps the text it had.
 */
#include "game/board/board_status_label.h"

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/render/text_renderer.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/board_label.h"
#include "game/board/fx_trail.h"

namespace game {

void BoardStatusLabel::Update() {
    const TurnManager* turns = TurnManager::Instance();
    const BattleModel* model = BattleModel::Instance();
    if (!turns || !model) return;
    // A TurnCount below zero is shown as 0, so -1 reads "touches 0".
    const std::string text = fmt::format("{}   touches {}   attack {}   fever {}/{}",
                                         ToString(turns->CurrentTurn()), std::max(turns->TurnCount, 0),
                                         model->basicAttackStack, model->FeverGaugeCur, model->FeverGaugeMax);
    SetLabelText(GetObject(), text);
}

}  // namespace game
