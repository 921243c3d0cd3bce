// The stage-start banner "STAGE n". The turn cycle starts it before the first frame and holds the
// first player phase while its clip plays.
#pragma once

#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class TurnManager;

inline constexpr const char* kStageBannerClip = "StageStart";

class StageStartNoticeUI : public engine::Component {
  public:
    engine::Weak<engine::ClipPlayer> anim;
    engine::Weak<engine::ui::Label> stageText;

    // Shows the banner's object, writes the stage number into the label and plays the clip.
    void StartAnim();
    bool IsAnimPlaying() const;
};

// Builds the banner under parent, hidden, its clip lasting length seconds, and links it into the
// turn cycle (turns may be null: a banner nothing waits for).
engine::Weak<StageStartNoticeUI> AddStageBanner(engine::Engine& engine, engine::Object& parent, float length,
                                                TurnManager* turns);

}  // namespace game
