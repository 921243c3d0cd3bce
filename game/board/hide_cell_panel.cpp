/*
 * Matches the cover's active flag to the current turn, touching it only when the two differ;
 * without a cover or turn manager nothing changes.
 */
#include "game/board/hide_cell_panel.h"

#include "game/battle/turn_manager.h"

namespace game {

void HideCellPanel::Update() {
    engine::Object* cover = Obj.Get();
    const TurnManager* turns = TurnManager::Instance();
    if (!cover || !turns) return;
    const Turn t = turns->CurrentTurn();
    const bool show = t != Turn::Player && t != Turn::Fever;
    if (cover->ActiveSelf() != show) cover->SetActive(show);
}

}  // namespace game
