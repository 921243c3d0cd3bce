// A debugging component that shows the stored progress and can record a clear by hand.
#pragma once

#include "engine/core/component.h"
#include "game/common/stage_clear_info.h"
#include "game/common/stage_progression.h"

namespace game {

class StorageTest : public engine::Component {
  public:
    StageProgression Progression;

    // Copies the stored progress into Progression.
    void Load();
    void StageClear(int stageIdx, StageClearInfo clearInfo);

  protected:
    void Start() override { Load(); }
};

}  // namespace game
