// Replay files: one run written down so that it can be played again exactly. A run repeats when it
// starts from the same seed, stage (or scene), the stored values that change play (the settings, the
// progress, the first-run flags) and the same authored data, and is then given the same pointer
// input in the same frames, each frame lasting as long as it did. The file holds all of that, the
// game's version and a hash of its data, and how the run ended (the summary, with its result and
// hit points), so a replay can tell when it no longer ends the same.
//
// One JSON object:
//   {"format":"chainpaw replay","formatVersion":1,"gameVersion":"0.15.0","dataHash":"fnv1a64:...",
//    "seed":5,"stage":"2","scene":"","autoplay":true,"frames":3600,
//    "frameDeltas":[...],          // only when a frame was not 1/60 s (a run in a window)
//    "store":{"settings_battle_speed":2,"stage_progression_v1":"{...}",...},
//    "input":[...],                // the pointer script the engine applied (engine/input/input_script.h)
//    "result":"Win","hp":57,"summary":"{...}\n"}
//
//   game::ReplayFile file = game::LoadReplayFile(path);   // throws ReplayError naming the file and fault
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_script.h"

namespace engine {
class KvStore;
}

namespace game {

class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One stored value, as the store holds it: a whole number or a text.
struct ReplayStoreValue {
    std::string key;
    bool isText = false;
    int64_t number = 0;
    std::string text;
};

struct ReplayFile {
    static constexpr const char* kFormat = "chainpaw replay";
    static constexpr int kFormatVersion = 1;

    std::string gameVersion;
    std::string dataHash;
    uint32_t seed = 0;
    std::string stage;  // as --stage gives it (a number or "test"); empty: started in `scene`
    std::string scene;  // as --scene gives it; empty with no stage: the start scene
    bool autoplay = false;  // the built-in player made the touches (they are in `input` all the same)
    int frames = 0;
    std::vector<float> frameDeltas;  // real seconds of each frame; empty: every frame 1/60 s
    std::vector<ReplayStoreValue> store;
    engine::InputScript input;
    // How the run ended: the battle's result and hit points and the whole summary line; empty when
    // the run had no summary.
    std::string result;
    int hp = 0;
    std::string summary;
};

// The file's text. Throws ReplayError for what JSON cannot hold (a frame time that is not finite).
std::string ReplayFileJson(const ReplayFile& file);
// Writes the file whole or not at all (a half-written replay would only mislead). Throws ReplayError
// naming the path when it cannot.
void WriteReplayFile(const ReplayFile& file, const std::string& path);
// Reads the text; throws ReplayError saying what is wrong and where (the member, the input event).
ReplayFile ParseReplayFile(std::string_view text);
// Reads a file; throws ReplayError naming it.
ReplayFile LoadReplayFile(const std::string& path);

// The stored values that change how a battle plays or which battle the lobby offers: the settings,
// the progress and the first-run flags. Keys that are not set are left out.
std::vector<ReplayStoreValue> SnapshotReplayStore(const engine::KvStore& store);
// Puts them into a store (a fresh one: the player's own progress is never touched by a replay).
void RestoreReplayStore(const std::vector<ReplayStoreValue>& values, engine::KvStore& store);

// A hash over every authored data file (each .json under the data directory, by its path there and
// its bytes), as "fnv1a64:" and 16 hex digits. Throws ReplayError when the folder cannot be read.
std::string GameDataHash(const std::string& dataDirectory);

// Empty when the replay was made with this data; otherwise a message naming both hashes.
std::string ReplayDataMismatch(const ReplayFile& file, const std::string& dataHash);

}  // namespace game
