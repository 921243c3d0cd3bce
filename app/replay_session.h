// The command line's side of replay files (game/replay/replay_file.h): what a recording run keeps
// beside the engine's input recording, and how a replay is checked before and after it plays.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/module.h"
#include "engine/platform/drivers.h"
#include "game/replay/replay_file.h"

namespace app {

struct Options;

// Keeps the real seconds of every frame (a window's frames differ), from the first frame on.
class FrameTimeRecorder : public engine::Module {
  public:
    FrameTimeRecorder() { deltas.reserve(60 * 60 * 15); }
    void BeginFrame(engine::Engine& engine) override;
    std::vector<float> deltas;
};

// Reads the replay and checks it against this game's data. On success fills `file` and turns the
// options into those of the recorded run (seed, stage or scene, frames) and returns nullopt;
// otherwise prints why on stderr and returns the exit code: 1 for a file that cannot be used, 3 for
// one recorded with other data (unless anyway).
std::optional<int> PrepareReplay(Options& options, const std::string& dataDirectory, game::ReplayFile& file);

// Empty when a replay can be written at path (tried and taken away again); otherwise why not.
std::string ReplayWritable(const std::string& path);

// The time each frame of the replay is given: the recorded one, or 1/60 s for a recording of fixed
// frames (also in a window, which would otherwise give the clock's time).
engine::FrameDeltaFn ReplayFrameDeltas(const game::ReplayFile& file);

// The screen the recording's pixels were measured on, if it names one.
std::optional<engine::Vec2> RecordedScreen(const game::ReplayFile& file);

// After the replay: compares how it ended with the recording. Prints and returns 0 when they agree
// (or, in a window, the player closed it before its end, which is said), otherwise prints what
// differs on stderr and returns 1.
int CheckReplayEnding(const game::ReplayFile& file, int framesRun, const std::string& summary, bool window);

}  // namespace app
