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
    bool saveFailed = false;
    std::string notice;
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

// Stored and cached records side by side: each stage keeps the best HpPercent, and the levels of the
// stored record, which is the newer when another process stored it.
static StageProgression MergeProgressions(StageProgression stored, const StageProgression& cached) {
    for (size_t i = 0; i < cached.Stages.size(); ++i) {
        if (i >= stored.Stages.size()) {
            stored.Stages.push_back(cached.Stages[i]);
        } else {
            stored.Stages[i].HpPercent = std::max(stored.Stages[i].HpPercent, cached.Stages[i].HpPercent);
        }
    }
    return stored;
}

void Storage::StageClear(int stageIdx, StageClearInfo clearInfo) {
    const StageProgression& current = GetStageProgression();
    if (stageIdx < 0) throw StorageError("invalid stage idx");
    // Merged into a copy: the cached progress, which callers hold, changes only once the store has
    // the new document, so a failed write leaves the run agreeing with what is stored.
    try {
        progressionStorage().Update([&](StageProgression stored) {
            StageProgression next = MergeProgressions(std::move(stored), current);
            const int n = int(next.Stages.size());
            if (stageIdx > n) throw StorageError("invalid stage idx");
            if (stageIdx < n) {
                clearInfo.HpPercent = std::max(clearInfo.HpPercent, next.Stages[size_t(stageIdx)].HpPercent);
                next.Stages[size_t(stageIdx)] = clearInfo;
            } else {
                next.Stages.push_back(clearInfo);
            }
            return next;
        });
    } catch (const StorageError&) {
        throw;
    } catch (...) {
        CurrentStorageState().saveFailed = true;
        throw;
    }
}

std::string Storage::ProgressBackupKey() {
    return progressionStorage().BackupKey();
}

bool Storage::SaveFailed() {
    StorageEngineState& state = CurrentStorageState();
    return state.saveFailed || (state.progression && state.progression->RepairFailed());
}

void Storage::SetNotice(std::string text) {
    CurrentStorageState().notice = std::move(text);
}

const std::string& Storage::Notice() {
    return CurrentStorageState().notice;
}

void Storage::DismissNotice() {
    CurrentStorageState().notice.clear();
}

}  // namespace game
