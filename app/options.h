// The chainpaw command's options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    int frames = 600;  // headless runs only; a window runs until it is closed
    std::optional<uint32_t> seed;
    std::string dataDir;  // empty: the XDG data directory
    std::string scene;    // empty: the game's first scene
};

// Parses argv. On --help, or on a bad option or value, prints what CLI11 says and returns the exit
// code to leave with (0 for help, 2 for a mistake); otherwise returns nullopt and fills `out`.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

// $XDG_DATA_HOME/chainpaw, else ~/.local/share/chainpaw, else ./chainpaw-data.
std::string DefaultDataDir();

}  // namespace app
