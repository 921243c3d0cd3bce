// The stage-start banner "STAGE n". The turn cycle starts it before the first frame and holds the
// first player phase while its clip plays.
#pragma once

#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"

namespace game {

class StageStartNoticeUI : public engine::Component {
  public:
    engine::Weak<engine::ClipPlayer> anim;
    engine::Weak<engine::ui::Label> stageText;

    // Shows the banner's object, writes the stage number into the label and plays the clip.
    void StartAnim();
    bool IsAnimPlaying() const;
};

}  // namespace game
