// The game's entry point to what it remembers between runs: the stage progress under
// "stage_progression_v1", read once and cached for the whole run. The app hands it the persistent
// key-value store at start; the battle also keeps its fever onboarding flag in that store.
// The store in use and the cache belong to the current engine (engine::Engine::Current()): they
// outlive scene loads, and a new engine starts with no store; with no engine alive every call
// throws std::logic_error.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/storage/kv_store.h"
#include "game/stages/json_storage.h"
#include "game/common/stage_progression.h"

namespace game {

class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Storage {
  public:
    static constexpr const char* kProgressionKey = "stage_progression_v1";

    // The store to read and write from now on (null: none). Drops the cached progress, so the next
    // read comes from this store.
    static void Use(engine::KvStore* store);
    static engine::KvStore* Store();

    // The cached progress; every caller shares the one object.
    static StageProgression& GetStageProgression();

    // Merges one clear into the progress and rewrites the stored document, in one write transaction
    // that first re-reads what is stored: records another process stored meanwhile are kept (each
    // stage with the best HpPercent of both). A stage cleared before keeps its best HpPercent and
    // takes the new colour levels; the live stage (index = number of records) is appended. Any other
    // index throws StorageError("invalid stage idx") and changes nothing. A write the store refuses
    // (engine::KvStoreError), or no store at all (std::runtime_error), changes nothing either: the
    // cached progress stays what is stored, and SaveFailed() says so from then on.
    static void StageClear(int stageIdx, StageClearInfo clearInfo);

    // The key a damaged stored progress was kept under when it was read; empty when it read whole.
    static std::string ProgressBackupKey();

    // True once a write of the progress failed in this engine's run, or damaged progress could not be
    // kept aside.
    static bool SaveFailed();

    // What the player must be told about their stored progress before playing (a damaged store that
    // was moved aside, a data folder that cannot be written); empty when all is well. The first screen
    // shows it until it is dismissed.
    static void SetNotice(std::string text);
    static const std::string& Notice();
    static void DismissNotice();

  private:
    static JsonStorage<StageProgression>& progressionStorage();
};

}  // namespace game
