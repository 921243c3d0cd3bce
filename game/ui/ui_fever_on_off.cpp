/*
 * Switches two objects by the current turn; with no turn manager it counts as no fever.
 */
#include "game/ui/ui_fever_on_off.h"

#include "game/battle/scene_helpers.h"
#include "game/battle/turn_manager.h"

namespace game {

void UIFeverOnOff::Update() {
    const TurnManager* turns = TurnManager::Instance();
    const bool fever = turns && turns->CurrentTurn() == Turn::Fever;
    SetActive(OnObj, fever);
    SetActive(OffObj, !fever);
}

}  // namespace game
