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
    StageProgression& p = GetStageProgression();
    const int n = int(p.Stages.size());
    if (stageIdx < 0 || stageIdx > n) throw StorageError("invalid stage idx");
    if (stageIdx < n) {
        clearInfo.HpPercent = std::max(clearInfo.HpPercent, p.Stages[size_t(stageIdx)].HpPercent);
        p.Stages[size_t(stageIdx)] = clearInfo;
    } else {
        p.Stages.push_back(clearInfo);
    }
    // Set takes the value by copy; the cache must stay the object callers already hold.
    progressionStorage().Set(p);
}

}  // namespace game
