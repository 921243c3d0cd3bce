#include "game/stages/storage.h"

#include <algorithm>
#include <memory>

namespace game {

namespace {
engine::KvStore* currentStore = nullptr;
std::unique_ptr<JsonStorage<StageProgression>> progression;
}  // namespace

void Storage::Use(engine::KvStore* store) {
    currentStore = store;
    progression.reset();
}

engine::KvStore* Storage::Store() {
    return currentStore;
}

JsonStorage<StageProgression>& Storage::progressionStorage() {
    if (!progression)
        progression = std::make_unique<JsonStorage<StageProgression>>(kProgressionKey, currentStore);
    return *progression;
}

StageProgression& Storage::GetStageProgression() {
    return progressionStorage().Get();
}

void Storage::StageClear(int stageIdx, StageClearInfo clearInfo) {
    const StageProgression& current = GetStageProgression();
    const int n = int(current.Stages.size());
    if (stageIdx < 0 || stageIdx > n) throw StorageError("invalid stage idx");
    // Merged into a copy: the cached progress, which callers hold, changes only once the store has
    // the new document, so a failed write leaves the run agreeing with what is stored.
    StageProgression next = current;
    if (stageIdx < n) {
        clearInfo.HpPercent = std::max(clearInfo.HpPercent, next.Stages[size_t(stageIdx)].HpPercent);
        next.Stages[size_t(stageIdx)] = clearInfo;
    } else {
        next.Stages.push_back(clearInfo);
    }
    progressionStorage().Set(std::move(next));
}

}  // namespace game
