#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "game/board/autoplay_skill.h"

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"Chainpaw: chain same-coloured cells to power the shots that hold back the monsters."};
    cli.add_flag(
        "--headless", out.headless,
        "Run without a window or audio device, at a fixed 1/60 s per frame (drawn only for --screenshot)");
    auto* frames = cli.add_option("--frames", out.frames,
                                  "Frames to run headless; in a window, the frame of the screenshot, "
                                  "after which the window closes")
                       ->check(CLI::Range(1, 100000000));
    cli.add_option("--seed", out.seed, "Seed of the random generator, so a run repeats exactly");
    cli.add_option("--data-dir", out.dataDir,
                   "Directory of stored progress and the log (default: the XDG data directory)");
    cli.add_option("--data-root", out.dataRoot,
                   "Folder holding the game's data/ and assets/ (default: beside the program, then "
                   "<prefix>/share/chainpaw, then the source tree of a build tree's program)");
    cli.add_option("--scene", out.scene, "Scene to start in");
    cli.add_option("--screenshot", out.screenshot, "Write the last frame (frame N of --frames N) as a PNG");
    cli.add_option("--input", out.inputScript,
                   "Play a pointer script (JSON of frame-stamped press, move and release events)")
        ->check(CLI::ExistingFile);
    auto* stage =
        cli.add_option("--stage", out.stage,
                       "Start the battle on stage N (1 for the first) or on the test stage (\"test\")");
    cli.add_flag("--autoplay", out.autoplay, "Let the built-in player play (headless or in the window); without --stage it goes through the lobby from stage to stage");
    cli.add_option("--skill", out.skill,
                   "With --autoplay: how well the built-in player plays: strong (the largest chain, fever "
                   "when full; the default), casual (a person's pace, chains of 4 or more, a bomb now and "
                   "then) or careless (any cell, no fever, perks at random)")
        ->check([](const std::string& name) {
            return game::AutoplaySkillNamed(name) ? std::string()
                                                  : "no skill named '" + name + "' (the skills: " +
                                                        game::AutoplaySkillNames() + ")";
        })
        ->needs("--autoplay");
    cli.add_option("--summary", out.summary,
                   "Write what the built-in player did as one JSON object to FILE at the end")
        ->needs("--autoplay");
    cli.add_flag("--until-result", out.untilResult,
                 "End the run in the frame the battle's result is decided (--frames stays the most it runs); "
                 "the summary's resultFrame tells that frame");
    cli.add_option("--record-audio", out.recordAudio,
                   "Write everything the game's sound mixer produced as a 16-bit mono WAV FILE (headless: "
                   "mixed at the fixed frame time, so a seeded run records the same sound)");
    cli.add_flag("--stats", out.stats,
                 "Print your play: total play time, per stage the starts, clears, failures and best hit "
                 "points, and the fevers used (from the event journal and the stored progress), then leave");
    cli.add_flag("--json", out.statsJson, "With --stats: print them as one JSON object")->needs("--stats");
    cli.get_option("--scene")->excludes(stage);
    try {
        cli.parse(argc, argv);
        out.framesGiven = frames->count() > 0;
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "chainpaw: " << e.what() << "\nRun 'chainpaw --help' for the options.\n";
        return 2;
    }
    return std::nullopt;
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/chainpaw";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/chainpaw";
    return "chainpaw-data";
}

}  // namespace app
