/*
 * Compares the stage index, which counts from 0, plus one with ShowStageNumber.
 */
#include "game/ui/show_from_stage_number.h"

#include "engine/core/object.h"
#include "game/stages/stage_data_holder.h"

namespace game {

void ShowFromStageNumber::Update() {
    GetObject().SetActive(StageDataHolder::StageIdx + 1 >= ShowStageNumber);
}

}  // namespace game
