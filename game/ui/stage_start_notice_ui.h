// The stage-start banner "STAGE n". The turn cycle starts it before the first frame and holds the
// first player phase until it has finished playing.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class StageStartNoticeUI : public engine::Component {
  public:
    // Length of the banner's clip in game seconds (authored in data/battle_scene.json).
    float ClipSeconds = 2.0f;

    // Shows the banner's object, sets the text from the current stage and plays the clip.
    void StartAnim();
    bool IsAnimPlaying() const { return playing; }
    const std::string& StageText() const { return stageText; }

  protected:
    void Update() override;

  private:
    std::string stageText;
    bool playing = false;
    float played = 0.0f;
};

}  // namespace game
