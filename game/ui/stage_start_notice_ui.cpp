#include "game/ui/stage_start_notice_ui.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "game/stages/stage_data_holder.h"

namespace game {

void StageStartNoticeUI::StartAnim() {
    GetObject().SetActive(true);
    stageText = fmt::format("STAGE {0}", StageDataHolder::StageIdx + 1);
    playing = true;
    played = 0.0f;
}

void StageStartNoticeUI::Update() {
    if (!playing) return;
    played += GetEngine().GetTime().deltaTime;
    if (played >= ClipSeconds) playing = false;
}

}  // namespace game
