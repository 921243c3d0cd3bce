/*
 * Turns the command line into an Options value, and names the data folder for when none is given.
 * ParseOptions registers the options, then the rules between them, and parses last, since the
 * rules find options by name or by the pointer kept at registration. Parsing writes straight into
 * the bound fields, so an option left out keeps its default from Options. A returned code means
 * leave now; nullopt means the run may start. An empty dataDir is not filled in here: the caller
 * turns to DefaultDataDir for that.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "game/board/autoplay_skill.h"

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"Chainpaw: chain same-coloured cells to power the shots that hold back the monsters."};
    cli.set_version_flag("--version", app::kGameVersion);
    cli.footer(
        "Exit codes: 0 all well; 1 the game could not run (data, display, a scene); 2 a refused command "
        "line, or the game is already running with the data folder; 3 the game ran but progress could "
        "not be saved (a read-only data folder, a failed write); 4 a replay made with other game data, "
        "refused.");
    cli.add_flag(
        "--headless", out.headless,
        "Run without a window or audio device, at a fixed 1/60 s per frame (drawn only for --screenshot)");
    // The pointer is kept because the number alone cannot tell "--frames 600" from the default
    // 600; its count decides framesGiven after the parse. The range refuses 0 and negative
    // lengths, so a run from the command line has at least one frame.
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
    // ExistingFile refuses a missing script during the parse, with exit code 2, before any game
    // data is loaded.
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
            // For CLI11 an empty string means the value is accepted, and other text is the error
            // shown. The check sees only a value that was typed, not the default "strong".
            return game::AutoplaySkillNamed(name) ? std::string()
                                                  : "no skill named '" + name + "' (the skills: " +
                                                        game::AutoplaySkillNames() + ")";
        })
        ->needs("--autoplay");
    // This option needs one of three others, which needs() cannot express because it asks for all
    // that it names. The rule is therefore tested by hand after the parse, through this pointer.
    auto* summary = cli.add_option("--summary", out.summary,
                                   "Write what the built-in player did (or, with --record or --replay, what "
                                   "was played) as one JSON object to FILE at the end");
    cli.add_flag("--until-result", out.untilResult,
                 "End the run in the frame the battle's result is decided (--frames stays the most it runs); "
                 "the summary's resultFrame tells that frame");
    cli.add_option("--record-audio", out.recordAudio,
                   "Write everything the game's sound mixer produced as a 16-bit mono WAV FILE (headless: "
                   "mixed at the fixed frame time, so a seeded run records the same sound)");
    cli.add_flag("--stats", out.stats,
                 "Print your play: total play time, per stage the starts, clears, failures and best hit "
                 "points, and the fevers used (from the event journal and the stored progress), then leave");
    // needs() looks "--stats" up by name at once, so that flag has to be registered before this
    // line.
    cli.add_flag("--json", out.statsJson, "With --stats: print them as one JSON object")->needs("--stats");
    auto* record = cli.add_option("--record", out.record,
                                  "Write the run to a replay FILE: seed, stage, the settings and progress that "
                                  "change play, every pointer event with its frame (and, in a window, each "
                                  "frame's time), and how it ended");
    auto* replay = cli.add_option("--replay", out.replay,
                                  "Play a replay FILE made by --record, headless or in the window; it takes "
                                  "the recorded seed, stage and frames, plays on a store of its own (your "
                                  "progress is left alone) and fails when it does not end as recorded");
    cli.add_flag("--replay-anyway", out.replayAnyway,
                 "Play a replay recorded with other game data instead of refusing it (it will likely "
                 "end differently, which is then reported)")
        ->needs(replay);
    // A stage always starts in the battle scene, so a scene chosen beside it would have no effect;
    // the pair is refused instead. Exclusion in CLI11 works both ways, whichever option comes
    // first.
    cli.get_option("--scene")->excludes(stage);
    // A replay brings its own seed, stage, scene, length and input, so setting one of them by hand
    // is refused rather than silently overwritten. A name listed here must already be registered,
    // as get_option throws for an unknown one, and this loop stands outside the try below.
    for (const char* name : {"--seed", "--stage", "--scene", "--input", "--autoplay", "--frames"})
        replay->excludes(cli.get_option(name));
    replay->excludes(record);
    try {
        cli.parse(argc, argv);
        // Counts are known only after parsing. In a window, "--frames 300" gives true and the run
        // closes after frame 300; without the option, frames stays 600 but the window runs on.
        out.framesGiven = frames->count() > 0;
        // Thrown inside the try so that it ends like CLI11's own errors, with a message and code
        // 2. "--summary out.json" alone is refused, while adding "--autoplay" lets it pass.
        if (summary->count() > 0 && !out.autoplay && out.record.empty() && out.replay.empty())
            throw CLI::ValidationError("--summary", "needs --autoplay, --record or --replay");
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests are subclasses of ParseError in CLI11, so their handlers must
        // stay above the general one, or asking for help would be reported as a mistake.
        std::cout << cli.help();
        // The optional holds 0 here, which is not the same as nullopt: the caller tests whether a
        // code is present, so it still leaves, with success.
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << "chainpaw " << kGameVersion << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "chainpaw: " << e.what() << "\nRun 'chainpaw --help' for the options.\n";
        return 2;
    }
    return std::nullopt;
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would become
    // "/chainpaw" at the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/chainpaw";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/chainpaw";
    // With neither variable usable, the path is relative, so the folder depends on the directory
    // the program is started from.
    return "chainpaw-data";
}

}  // namespace app
