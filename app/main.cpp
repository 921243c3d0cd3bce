// The chainpaw command: a portrait window for people, or a headless run for tests and simulations.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/options.h"
#include "app/play_stats.h"
#include "app/simulation_host.h"
#include "engine/app_host/host.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_script.h"
#include "engine/platform/drivers.h"
#include "engine/render/renderer.h"
#include "engine/storage/kv_store.h"
#include "game/analytics/analytics_startup.h"
#include "game/analytics/event_journal.h"
#include "game/analytics/event_uploader.h"
#include "game/autoplay/battle_autoplay.h"
#include "game/autoplay/result_watch.h"
#include "game/battle/battle_model.h"
#include "game/reading/data_root.h"
#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/scenes.h"
#include "game/scenes/start_scene.h"
#include "game/settings/game_settings.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"

namespace {

constexpr const char* kProgressFile = "progress.db";

uint32_t ClockSeed() {
    const auto ticks = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                       uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // Fold the fast-changing low bits into the high ones, so launches a second apart differ widely.
    uint64_t x = ticks * 0x9E3779B97F4A7C15ull;
    return uint32_t(x >> 32) ^ uint32_t(x);
}

int Run(const app::Options& options) {
    std::string dataDir = options.dataDir.empty() ? app::DefaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "chainpaw: cannot create the data directory " << dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    if (!engine::log::OpenFile(dataDir + "/chainpaw.log"))
        engine::log::ErrorF("app", "cannot write the log file in {}", dataDir);

    // Everything authored is read and checked before anything starts; the first problem stops here.
    game::BattleSceneData data;
    std::string root;
    try {
        root = game::FindDataRoot(options.dataRoot, engine::ProgramDirectory());
        engine::log::InfoF("app", "data from {}/data, art from {}/assets", root, root);
        data = game::LoadBattleSceneData(root + "/data");
    } catch (const game::DataError& e) {
        // The log line reaches stderr too.
        engine::log::ErrorF("app", "the game data cannot be used: {}", e.what());
        return 1;
    }

    if (options.stats)
        return app::PrintPlayStatistics(dataDir + "/" + kProgressFile, dataDir + "/" + game::EventJournal::kFileName,
                                        data.Game, options.statsJson);

    // The store outlives the engine, and the window the engine, whose renderer draws into it. The
    // engine comes first of the game's state: the stage chosen and the store in use are its own.
    std::unique_ptr<engine::KvStore> store;
    std::unique_ptr<engine::Window> window;
    // The journal outlives the engine, whose services write to it.
    std::shared_ptr<game::EventJournal> journal;
    std::unique_ptr<game::EventUploader> uploader;
    engine::Engine engine;

    if (!options.stage.empty()) {
        if (std::string error = game::SelectStageFromCommandLine(options.stage, data.Game); !error.empty()) {
            std::cerr << "chainpaw: " << error << "\n";
            return 2;
        }
    }

    if (!options.headless && !engine::DisplayAvailable()) {
        std::cerr << "chainpaw: no display to open a window on.\n"
                     "Run it headless instead, e.g.: chainpaw --headless --frames 600\n";
        return 1;
    }

    // A store that cannot be opened or fails its check is left exactly as it is: the player's
    // progress may still be rescued from it, so the game refuses to start rather than overwrite it.
    const std::string storePath = dataDir + "/" + kProgressFile;
    try {
        store = engine::KvStore::Open(storePath);
    } catch (const engine::KvStoreError& e) {
        engine::log::ErrorF("app", "the stored progress cannot be used: {}", e.what());
        std::cerr
            << "chainpaw: the stored progress cannot be used: " << e.what()
            << "\nThe file was left untouched. Move it elsewhere (or use --data-dir) to start with fresh "
               "progress.\n";
        return 1;
    }
    // The engine holds it until the engine goes, before the store closes.
    game::Storage::Use(store.get());
    engine::log::InfoF("app", "stored progress in {}: {} stage(s) cleared", storePath,
                       game::Storage::GetStageProgression().Stages.size());
    // The journal is the player's record of play, not their progress: one that cannot be used is
    // left as it is, and the game runs on with its events in the log.
    try {
        journal = std::make_shared<game::EventJournal>(dataDir + "/" + game::EventJournal::kFileName);
        game::UseEventJournal(journal);
    } catch (const game::EventJournalError& e) {
        engine::log::ErrorF("app", "{}; the game's events go to the log only", e.what());
    }
    // Nothing leaves the machine unless a collector is named and the player has agreed.
    if (const std::string url = game::CollectorUrl(data.Game.Analytics.CollectorUrl); journal && !url.empty()) {
        game::UploadSettings upload;
        upload.url = url;
        upload.source = data.Game.Analytics.ReporterId;
        uploader = std::make_unique<game::EventUploader>(journal, upload);
        game::GameSettings& settings = game::GameSettings::Of(engine);
        uploader->SetConsent(settings.ShareUsageData());
        settings.ShareUsageDataChanged = [u = uploader.get()](bool on) { u->SetConsent(on); };
        engine::log::InfoF("app", "usage data goes to {} when sharing is on", url);
    }

    // Without a seed every launch deals a board of its own; the seed is still written down, so any
    // run can be repeated with --seed.
    const uint32_t seed = options.seed ? *options.seed : ClockSeed();
    engine::random::InitState(seed);
    if (!options.seed) {
        engine::log::InfoF("app", "random seed {} (repeat this run with --seed {})", seed, seed);
        std::cout << "chainpaw: random seed " << seed << " (repeat this run with --seed " << seed << ")\n";
    }
    game::ProjectileCounts projectiles;
    game::RegisterScenes(engine, data, &projectiles);

    std::string scene = options.scene.empty() ? game::kStartSceneName : options.scene;
    if (!options.stage.empty()) {
        scene = game::BattleModel::kBattleScene;
        // As if the lobby's play button had been pressed: the start is reported.
        game::StartStage(game::StageDataHolder::StageIdx, data.Game);
    }
    if (!engine.HasScene(scene)) {
        std::cerr << "chainpaw: unknown scene '" << scene << "'\n";
        return 2;
    }

    engine::RunPlan plan;
    plan.Frames = options.frames;
    plan.StopAfterFrames = options.framesGiven;
    plan.ScreenshotPath = options.screenshot;
    if (!options.inputScript.empty()) plan.Script = engine::LoadInputScript(options.inputScript);

    engine::HostSettings settings;
    settings.AssetsRoot = root + "/assets";
    settings.Store = store.get();
    // A missing font stops the run here, naming where it was looked for.
    engine::HostModules host;
    if (options.headless) {
        // Drawing is most of a headless frame's cost; it is only done when a picture is asked for.
        std::optional<engine::AudioSettings> audio;
        if (!options.recordAudio.empty()) {
            audio.emplace();
            audio->clipDirectory = settings.AssetsRoot + "/audio";
        }
        host = options.screenshot.empty() ? app::AddSimulationHost(engine, audio)
                                          : engine::AddHeadlessHost(engine, settings);
    } else {
        window = engine::Window::Open("Chainpaw");
        host = engine::AddWindowHost(engine, *window, settings);
    }
    if (host.Renderer) engine::log::InfoF("app", "font {}", host.Renderer->Text().FontPath());
    engine::Weak<game::BattleAutoplay> bot;
    if (options.autoplay) {
        // A headless run knows its length; a window runs until it is closed (unless told otherwise).
        const bool bounded = options.headless || options.framesGiven;
        const std::optional<game::AutoplaySkill> skill = game::AutoplaySkillNamed(options.skill);
        if (!skill) {
            std::cerr << "chainpaw: no skill named '" << options.skill << "' (the skills: "
                      << game::AutoplaySkillNames() << ")\n";
            return 2;
        }
        bot = game::StartBattleAutoplay(engine, bounded ? options.frames : 0, &projectiles, *skill);
        // A chosen stage is played on its own; otherwise the player goes through the lobby, as a
        // person would, from battle to battle.
        if (auto* b = bot.Get()) b->ThroughLobby = options.stage.empty();
    }
    game::ResultWatch* resultWatch = nullptr;
    if (options.untilResult) {
        // The built-in player keeps a watch of its own for its summary; without it, one is added.
        resultWatch = bot ? bot->GetObject().GetComponent<game::ResultWatch>() : &game::StartResultWatch(engine);
        if (!resultWatch) {
            std::cerr << "chainpaw: the built-in player keeps no result watch to stop at\n";
            return 1;
        }
        resultWatch->StopRun = true;
    }
    if (!options.recordAudio.empty()) {
        if (!host.Audio || !host.Audio->StartRecording(options.recordAudio)) {
            std::cerr << "chainpaw: cannot record the sound to " << options.recordAudio << "\n";
            return 1;
        }
    }
    // A scene that cannot be built whole (a missing template, a broken data file) ends the run with
    // its reason: playing on in half a scene would hide the fault.
    engine.SetQuitOnSceneBuildFailure(true);
    // Play time counts from the first frame, whichever scene the run starts in.
    game::StartAnalytics(engine, data.Game.Analytics, store.get());
    engine.LoadScene(scene);
    engine::log::InfoF("app", "starting scene {} ({})", scene, options.headless ? "headless" : "window");

    engine::RunResult result = options.headless
                                   ? engine::RunHeadlessHost(engine, host, std::move(plan))
                                   : engine::RunWindowHost(engine, *window, host, std::move(plan));
    engine::log::InfoF("app", "ran {} frames", result.FramesRun);
    if (resultWatch) {
        if (const std::optional<int> frame = resultWatch->ResultFrame())
            engine::log::InfoF("app", "the battle's result came in frame {}", *frame);
        else
            engine::log::InfoF("app", "no battle result within the {} frames run", result.FramesRun);
    }
    int code = 0;
    if (!engine.SceneBuildFailure().empty()) {
        std::cerr << "chainpaw: " << engine.SceneBuildFailure() << "\n";
        code = 1;
    }
    if (!options.recordAudio.empty() && host.Audio) {
        const int64_t samples = host.Audio->RecordedSamples();
        if (host.Audio->StopRecording()) {
            std::cout << "chainpaw: recorded " << double(samples) / host.Audio->OutputSampleRate() << " s of sound to "
                      << options.recordAudio << "\n";
        } else {
            std::cerr << "chainpaw: the sound recording " << options.recordAudio << " could not be written in full\n";
            code = 1;
        }
    }
    if (!options.summary.empty()) {
        std::string error;
        if (!bot) {
            error = "the built-in player did not last to the end of the run";
        } else {
            const game::BattleSummary summary = bot->Summary();
            engine::log::InfoF("app", "built-in player: {} on stage {} after {} frames", summary.result,
                               summary.Board.stage, summary.Board.frames);
            game::WriteBattleSummary(summary, options.summary, &error);
        }
        if (!error.empty()) {
            std::cerr << "chainpaw: " << error << "\n";
            code = 1;
        }
    }
    if (!options.screenshot.empty() && !result.ScreenshotWritten) {
        std::cerr << "chainpaw: the screenshot " << options.screenshot << " was not written\n";
        code = 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    try {
        return Run(options);
    } catch (const std::exception& e) {
        engine::log::ErrorF("app", "stopped: {}", e.what());
        std::cerr << "chainpaw: " << e.what() << "\n";
        return 1;
    }
}
