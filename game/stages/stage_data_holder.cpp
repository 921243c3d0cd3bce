#include "game/stages/stage_data_holder.h"

namespace game {

void StageDataHolder::ResetSelection() {
    StageIdx = 0;
    StageData = nullptr;
    QueuedStageIdx = 0;
    QueuedStageData = nullptr;
}

void StageDataHolder::Awake() {
    if (QueuedStageData) {
        StageIdx = QueuedStageIdx;
        StageData = QueuedStageData;
        QueuedStageData = nullptr;
        QueuedStageIdx = -1;
    }
    if (!StageData) {
        StageIdx = -1;
        StageData = TestData;
    }
}

void StageDataHolder::OnDestroy() {
    StageIdx = -1;
    StageData = nullptr;
}

}  // namespace game
