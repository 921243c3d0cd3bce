/*
 * Turns elapsed time into whole shots taken from the battle's basic-attack stack, carrying the
 * fraction over to the next frame.
 */
#include "game/board/stand_in_attack.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"

namespace game {

void StandInAttack::Update() {
    BattleModel* model = BattleModel::Instance();
    const TurnManager* turns = TurnManager::Instance();
    if (!model || !turns || turns->CurrentTurn() != Turn::PlayerAttack) {
        owed = 0.0f;
        return;
    }
    owed += ShotsPerSecond * GetEngine().GetTime().deltaTime;
    // At 80 shots per second a 0.02 s frame owes 1.6: one shot is spent and 0.6 stays owed.
    const int shots = std::min(int(owed), model->basicAttackStack);
    owed -= float(int(owed));
    model->basicAttackStack -= shots;
}

}  // namespace game
