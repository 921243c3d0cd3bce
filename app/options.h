// The chainpaw command's options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    // Headless: the frames to run. In a window: the frame a screenshot shows; given on the command
    // line, the window also closes after it (otherwise it runs until it is closed).
    int frames = 600;
    bool framesGiven = false;
    std::optional<uint32_t> seed;
    std::string dataDir;      // empty: the XDG data directory
    std::string dataRoot;     // empty: searched for (game/reading/data_root.h)
    std::string scene;        // empty: the game's first scene
    std::string screenshot;   // empty: none; otherwise a PNG of frame `frames`
    std::string inputScript;  // empty: none; otherwise a pointer script played from the first frame
    std::string stage;        // empty: through the start scene; otherwise a stage number or "test"
    bool autoplay = false;    // the built-in player plays
    std::string skill = "strong";  // how well it plays: "strong", "careless" or "casual"
    std::string summary;      // empty: none; otherwise where the built-in player's summary goes
    bool untilResult = false;  // end the run in the frame the battle's result is decided
    std::string recordAudio;  // empty: none; otherwise a WAV file of everything the mixer produced
    bool stats = false;       // print the player's statistics and leave
    bool statsJson = false;   // ... as one JSON object
};

// Parses argv. On --help, or on a bad option or value, prints what CLI11 says and returns the exit
// code to leave with (0 for help, 2 for a mistake); otherwise returns nullopt and fills `out`.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

// $XDG_DATA_HOME/chainpaw, else ~/.local/share/chainpaw, else ./chainpaw-data.
std::string DefaultDataDir();

}  // namespace app
