#include "game/stages/storage.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"

namespace game {

// What the facade reaches: each engine has its own store in use and its own cached progress, kept
// across scene loads and gone with the engine.
struct StorageEngineState {
    engine::KvStore* store = nullptr;
    std::unique_ptr<JsonStorage<StageProgression>> progression;
};

static StorageEngineState& CurrentStorageState() {
    return engine::Engine::RequireCurrent().EngineState<StorageEngineState>();
}

void Storage::Use(engine::KvStore* store) {
    StorageEngineState& state = CurrentStorageState();
    state.store = store;
    state.progression.reset();
}

engine::KvStore* Storage::Store() {
    return CurrentStorageState().store;
}

JsonStorage<StageProgression>& Storage::progressionStorage() {
    StorageEngineState& state = CurrentStorageState();
    if (!state.progression)
        state.progression = std::make_unique<JsonStorage<StageProgression>>(kProgressionKey, state.store);
    return *state.progression;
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
