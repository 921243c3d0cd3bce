/*
 * Passes the reminder's dismissal on to the current battle model, if there is one.
 */
#include "game/battle/fever_notice.h"

#include "game/battle/battle_model.h"

namespace game {

void FeverNotice::FeverNoticeReset() {
    if (BattleModel* model = BattleModel::Instance()) model->FeverNoticeReset();
}

}  // namespace game
