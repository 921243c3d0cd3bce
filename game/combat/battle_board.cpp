/*
 * Replaces the default edges of the battle area with the given ones.
 */
#include "game/combat/battle_board.h"

namespace game {

void BattleBoard::SetArea(float xMinValue, float xMaxValue, float yMinValue, float yMaxValue) {
    xMin = xMinValue;
    xMax = xMaxValue;
    yMin = yMinValue;
    yMax = yMaxValue;
}

}  // namespace game
