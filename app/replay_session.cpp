/*
 * Serves both sides of replay files. For a recording, ReplayWritable tests the target path and
 * FrameTimeRecorder collects frame times. For a replay, PrepareReplay loads the file and rewrites
 * the options, ReplayFrameDeltas and RecordedScreen supply its timing and screen size, and
 * CheckReplayEnding compares the outcome and gives the exit code.
 */
#include "app/replay_session.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace app {

void FrameTimeRecorder::BeginFrame(engine::Engine& engine) {
    // Unscaled time is stored, so the list holds real frame lengths even while the game's time
    // scale is changed. One entry per frame keeps the index equal to the frame's place in the
    // recording.
    deltas.push_back(engine.GetTime().unscaledDeltaTime);
}

std::optional<int> PrepareReplay(Options& options, const std::string& dataDirectory, game::ReplayFile& file) {
    try {
        file = game::LoadReplayFile(options.replay);
        const std::string hash = game::GameDataHash(dataDirectory);
        if (std::string mismatch = game::ReplayDataMismatch(file, hash); !mismatch.empty()) {
            if (!options.replayAnyway) {
                std::cerr << "chainpaw: " << options.replay << ": " << mismatch
                          << ".\nIt is not played; --replay-anyway plays it all the same.\n";
                return 4;
            }
            std::cerr << "chainpaw: " << options.replay << ": " << mismatch << "; played anyway, as asked.\n";
        }
    } catch (const game::ReplayError& e) {
        std::cerr << "chainpaw: " << e.what() << "\n";
        return 1;
    }
    if (file.gameVersion != kGameVersion) {
        // The same data on other code may still play the same; the ending check will tell.
        std::cerr << "chainpaw: " << options.replay << " was recorded by version " << file.gameVersion
                  << " of the game, this is " << kGameVersion << "\n";
    }
    // The range check on --frames does not cover a length read from a file, so it is checked here.
    if (file.frames <= 0) {
        std::cerr << "chainpaw: the replay " << options.replay << " holds no frames\n";
        return 1;
    }
    options.seed = file.seed;
    options.stage = file.stage;
    options.scene = file.scene;
    options.frames = file.frames;
    // Makes a window stop after the recorded length too, instead of running until it is closed.
    options.framesGiven = true;
    engine::log::InfoF("app", "replaying {}: seed {}, {} frames, {} pointer event(s)", options.replay, file.seed,
                       file.frames, file.input.events.size());
    return std::nullopt;
}

std::string ReplayWritable(const std::string& path) {
    // The test uses a neighbouring name, so a replay already at the path is not truncated.
    const std::string probe = path + ".part";
    bool ok = false;
    {
        // The inner block closes the stream before the probe is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        ok = bool(out);
    }
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    if (ok) return {};
    return "cannot record the replay to " + path + ": the file cannot be written there";
}

engine::FrameDeltaFn ReplayFrameDeltas(const game::ReplayFile& file) {
    if (file.frameDeltas.empty()) return [](int, float) { return engine::kHeadlessFrameDelta; };
    // The returned function keeps a pointer into the file, so the file must outlive it and its
    // deltas must not change meanwhile.
    const std::vector<float>* deltas = &file.frameDeltas;
    return [deltas](int frame, float) {
        // With three recorded deltas, frames 0 to 2 use them and frame 3 falls back to the fixed
        // step.
        return frame >= 0 && size_t(frame) < deltas->size() ? (*deltas)[size_t(frame)] : engine::kHeadlessFrameDelta;
    };
}

std::optional<engine::Vec2> RecordedScreen(const game::ReplayFile& file) {
    // Events without a positive width and height are passed over; the first complete size wins.
    for (const engine::ScriptEvent& e : file.input.events)
        if (e.screen.x > 0.0f && e.screen.y > 0.0f) return e.screen;
    return std::nullopt;
}

int CheckReplayEnding(const game::ReplayFile& file, int framesRun, const std::string& summary, bool window) {
    // Closing the window after 400 of 600 frames is the player's choice and returns 0; a headless
    // run that short falls through to the mismatch below.
    if (window && framesRun < file.frames) {
        std::cout << "chainpaw: the replay was stopped after " << framesRun << " of its " << file.frames
                  << " frames\n";
        return 0;
    }
    if (framesRun != file.frames) {
        std::cerr << "chainpaw: the replay did not end as recorded: it ran " << framesRun << " frames, the recording "
                  << file.frames << " (another version or other data plays the run differently)\n";
        return 1;
    }
    // The whole text is compared, so one differing character fails the replay; result and hp only
    // feed the message.
    if (summary == file.summary) {
        std::cout << "chainpaw: the replay ended as recorded (" << (file.result.empty() ? "no result" : file.result)
                  << ", " << file.hp << " hp, after " << framesRun << " frames)\n";
        return 0;
    }
    std::cerr << "chainpaw: the replay did not end as recorded: this game plays the run differently "
                 "(another version or other data).\n  recorded: "
              << file.summary << "  replayed: " << summary;
    return 1;
}

}  // namespace app
