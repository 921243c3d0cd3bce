#include "game/ui/stage_start_notice_ui.h"

#include <fmt/format.h>

#include "engine/core/object.h"
#include "game/stages/stage_data_holder.h"

namespace game {

void StageStartNoticeUI::StartAnim() {
    GetObject().SetActive(true);
    if (engine::ui::Label* label = stageText.Get())
        label->text = fmt::format("STAGE {0}", StageDataHolder::StageIdx + 1);
    if (engine::ClipPlayer* player = anim.Get()) player->Play();
}

bool StageStartNoticeUI::IsAnimPlaying() const {
    const engine::ClipPlayer* player = anim.Get();
    return player && player->IsPlaying();
}

}  // namespace game
