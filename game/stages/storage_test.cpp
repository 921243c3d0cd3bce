/*
 * Load takes a copy of the shared progress; StageClear writes through Storage and leaves that copy
 * unchanged.
 */
#include "game/stages/storage_test.h"

#include "game/stages/storage.h"

namespace game {

void StorageTest::Load() {
    Progression = Storage::GetStageProgression();
}

void StorageTest::StageClear(int stageIdx, StageClearInfo clearInfo) {
    Storage::StageClear(stageIdx, clearInfo);
}

}  // namespace game
