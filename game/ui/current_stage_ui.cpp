/*
 * Writes the one-based stage label once at start, then each frame puts the object at its target
 * plus the stored offset; with no target it stays where it is.
 */
#include "game/ui/current_stage_ui.h"

#include <string>

#include "game/stages/stage_data_holder.h"
#include "game/ui/ui_space.h"

namespace game {

void CurrentStageUI::Start() {
    if (auto* label = currentStageText.Get())
        label->text = "STAGE " + std::to_string(StageDataHolder::StageIdx + 1);
}

void CurrentStageUI::Update() {
    if (const engine::Object* t = target.Get()) SetUiPosition(GetObject(), UiPositionOf(*t) + offset);
}

void CurrentStageUI::CalcOffset() {
    if (const engine::Object* t = target.Get()) offset = UiPositionOf(GetObject()) - UiPositionOf(*t);
}

}  // namespace game
