// Carries the chosen stage into the battle scene, and from one battle to the next on replay or next
// stage, through statics that outlive scene loads. The lobby writes StageData/StageIdx directly;
// replay and next stage write the queued pair, because the departing battle scene clears the
// current one when its holder is destroyed.
#pragma once

#include "engine/core/component.h"
#include "game/common/stage_data.h"

namespace game {

class StageDataHolder : public engine::Component {
  public:
    // Index in the stage table; -1 for the test stage or while no battle scene is loaded.
    static inline int StageIdx = 0;
    static inline const game::StageData* StageData = nullptr;
    // The stage chosen for the next battle scene; -1 and none when nothing is queued.
    static inline int QueuedStageIdx = 0;
    static inline const game::StageData* QueuedStageData = nullptr;

    // Played when the battle scene starts with nothing chosen and nothing queued.
    const game::StageData* TestData = nullptr;

    const game::StageData* RealData() const { return StageData; }
    int Idx() const { return StageIdx; }

    // Back to the state of a fresh start of the game (tests and the command line use it).
    static void ResetSelection();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
