// Carries the chosen stage into the battle scene, and from one battle to the next on replay or next
// stage, through statics that outlive scene loads. The lobby writes StageData/StageIdx directly;
// replay and next stage write the queued pair, because the departing battle scene clears the
// current one when its holder is destroyed.
// The statics read and write one Selection that the current engine keeps (engine::Engine::Current()):
// it survives scene loads, and a new engine starts from a fresh game's selection.
#pragma once

#include "engine/core/component.h"
#include "engine/core/state_facade.h"
#include "game/common/stage_data.h"

namespace game {

class StageDataHolder : public engine::Component {
  public:
    struct Selection {
        int StageIdx = 0;
        const game::StageData* StageData = nullptr;
        int QueuedStageIdx = 0;
        const game::StageData* QueuedStageData = nullptr;
    };

    // Index in the stage table; -1 for the test stage or while no battle scene is loaded.
    static inline engine::EngineField<&Selection::StageIdx> StageIdx;
    static inline engine::EngineField<&Selection::StageData> StageData;
    // The stage chosen for the next battle scene; -1 and none when nothing is queued.
    static inline engine::EngineField<&Selection::QueuedStageIdx> QueuedStageIdx;
    static inline engine::EngineField<&Selection::QueuedStageData> QueuedStageData;

    // Played when the battle scene starts with nothing chosen and nothing queued.
    const game::StageData* TestData = nullptr;

    const game::StageData* RealData() const { return GetEngine().EngineState<Selection>().StageData; }
    int Idx() const { return GetEngine().EngineState<Selection>().StageIdx; }

    // Back to the state of a fresh start of the game (tests and the command line use it).
    static void ResetSelection();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
