// Opening the player's progress so that nothing about the file can keep them from playing, and
// nothing of theirs is lost or overwritten on the way:
// - a usable store of ours opens as it is;
// - one that is damaged, not a store, another program's, read-only or not a file at all is moved
//   aside (renamed, with its rollback journal, to "<file>.damaged-<UTC date and time>"), a fresh store
//   takes its place, and every row that can still be read from the old file is copied into it;
// - when nothing can be written where the store lives (a read-only data folder), the run plays on an
//   in-memory copy of what could be read, and says its clears will not be kept.
// The outcome says what the player must be told; the caller shows it.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/storage/kv_store.h"

namespace game {

struct OpenedProgressStore {
    std::unique_ptr<engine::KvStore> store;  // never null
    std::string notice;                      // what to tell the player; empty when the store opened as it was
    std::string movedTo;                     // where the unusable file now is; empty when it was not moved
    bool writable = true;                    // false: nothing this run clears can be kept
    int stagesRecovered = 0;  // clear records read back from a store that could not be used as it was
};

// "<path>.damaged-YYYY-MM-DDTHH-MM-SS" for the UTC time now; "-2", "-3"... is added while that name is
// taken.
std::string DamagedFileName(const std::string& path, std::chrono::system_clock::time_point now);

OpenedProgressStore OpenProgressStore(
    const std::string& path, std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Makes opened.store the current engine's store (Storage::Use), reads the progress from it, and sets
// the notice for the first screen (Storage::SetNotice): what opening said, and that stored progress
// text that did not read whole was kept aside. The store stays owned by opened.
void UseProgressStore(OpenedProgressStore& opened);

}  // namespace game
