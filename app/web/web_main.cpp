// The game in a browser page. The page (shell.html) has mounted the lasting storage at /persist and
// read it back before main runs, and hands the page address's query as arguments:
//   ?autoplay=1&seed=1&stage=1  ->  --autoplay 1 --seed 1 --stage 1
// Data, art and the font are packaged under /game. Everything the game keeps lives on here, on the
// heap, past main: the page calls the frames (engine::RunInBrowser).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/app_host/host.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/json/json.h"
#include "engine/platform/drivers.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/storage/kv_store.h"
#include "game/analytics/analytics_startup.h"
#include "game/analytics/event_journal.h"
#include "game/autoplay/battle_autoplay.h"
#include "game/battle/battle_model.h"
#include "game/battle/battle_scene_core.h"
#include "game/battle/turn_manager.h"
#include "game/board/autoplay_planner.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/data/game_data_loader.h"
#include "game/reading/data_root.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/scenes.h"
#include "game/scenes/start_scene.h"
#include "game/stages/progress_store.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"

namespace {

constexpr const char* kWebDataRoot = "/game";
constexpr const char* kWebStoreDir = "/persist";
constexpr const char* kWebProgressFile = "progress.db";

struct WebOptions {
    bool autoplay = false;
    std::optional<uint32_t> seed;
    std::string stage;
};

// Everything a running page keeps; made once, never destroyed (the page ends with the tab).
struct WebGame {
    game::BattleSceneData data;
    std::unique_ptr<engine::KvStore> store;
    std::unique_ptr<engine::Window> window;
    std::shared_ptr<game::EventJournal> journal;
    engine::Engine engine;
    engine::HostModules host;
    game::ProjectileCounts projectiles;
    engine::Weak<game::BattleAutoplay> bot;
    std::string status = "{}";
    std::string movedTo;  // where an unusable stored file was moved at start; empty when none was
    bool firstFrame = true;
};

WebGame* gWebGame = nullptr;

// Shown on the page over the canvas, and in the console.
void ShowOnPage(const std::string& text) {
    engine::log::ErrorF("web", "{}", text);
    EM_ASM({ Module.chainpawShowMessage(UTF8ToString($0)); }, text.c_str());
}

// The page copies the lasting storage's files out after each committed write.
void PersistAfterCommit() {
    EM_ASM({ Module.chainpawPersist(); });
}

std::string ParseWebOptions(int argc, char** argv, WebOptions& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc) return "the page option " + key + " has no value";
        const std::string value = argv[++i];
        if (key == "--autoplay") {
            if (value != "1" && value != "0") return "autoplay must be 1 or 0, not '" + value + "'";
            out.autoplay = value == "1";
        } else if (key == "--seed") {
            char* end = nullptr;
            const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || *end || seed > UINT32_MAX) return "seed must be a whole number, not '" + value + "'";
            out.seed = uint32_t(seed);
        } else if (key == "--stage") {
            out.stage = value;
        } else {
            return "the page knows no option '" + key.substr(2) + "' (known: autoplay, seed, stage)";
        }
    }
    return {};
}

uint32_t WebClockSeed() {
    const auto ticks = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    const uint64_t x = (ticks ^ uint64_t(emscripten_get_now() * 1000.0)) * 0x9E3779B97F4A7C15ull;
    return uint32_t(x >> 32) ^ uint32_t(x);
}

std::string QuotedForStatus(const std::string& text) {
    return engine::Json(text).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

// A small read-only account for the page's tests, made when asked (never per frame): frames run, the
// scene, whether the board takes a touch, its totals, the largest chain on it (where to press, in
// the canvas's CSS pixels), the stored progress and the built-in player's result.
std::string WebStatus(WebGame& g) {
    const game::CellManager* cells = game::CellManager::Instance();
    const game::BoardStats stats = cells ? cells->Stats() : game::BoardStats{};
    const game::TurnManager* turns = game::TurnManager::Instance();
    const game::BattleModel* model = game::BattleModel::Instance();
    const bool touchable = cells && turns && turns->CurrentTurn() == game::Turn::Player &&
                           cells->CurState() == game::CellManager::State::Idle && turns->TurnCount > 0 &&
                           game::BattleModel::BlockCounter() == 0 &&
                           (!model || model->Result() == game::BattleModel::ResultState::Playing);
    // Drawing pixels per CSS pixel: the canvas is drawn at the device's pixel ratio.
    const float ratio = g.window && g.window->Width() > 0 && g.host.Renderer
                            ? float(g.host.Renderer->Width()) / float(g.window->Width())
                            : 1.0f;
    std::string chain = "null";
    if (cells) {
        const game::TouchPlan plan = game::PlanBestTouch(game::Cell::CellContainer, cells->cellDistance);
        const engine::Camera* camera = engine::Camera::Main(g.engine);
        if (plan.root && camera) {
            const engine::Vec2 at = camera->WorldToScreenPoint(plan.root->Position());
            chain = fmt::format(R"({{"x":{:.1f},"y":{:.1f},"size":{}}})", at.x / ratio, at.y / ratio, plan.size);
        }
    }
    std::string autoplay = "none";
    if (const game::BattleAutoplay* b = g.bot.Get()) autoplay = b->Summary().result;
    return fmt::format(
        R"({{"frame":{},"scene":"{}","board":{},"touchable":{},"cellsDestroyed":{},"chains":{},"releases":{},)"
        R"("largestChain":{},"stagesCleared":{},"autoplay":"{}","pixelRatio":{:.3f},"notice":{},"movedTo":{}}})",
        g.engine.GetTime().frameCount, g.engine.SceneName(), cells ? "true" : "false", touchable ? "true" : "false",
        stats.CellsDestroyed, stats.Chains, stats.Releases, chain, game::Storage::GetStageProgression().Stages.size(),
        autoplay, ratio, QuotedForStatus(game::Storage::Notice()),
        QuotedForStatus(g.movedTo));
}

int StartWebGame(const WebOptions& options) {
    auto* g = new WebGame;
    gWebGame = g;
    try {
        const std::string root = game::FindDataRoot(kWebDataRoot, "");
        g->data = game::LoadBattleSceneData(root + "/data");
    } catch (const game::DataError& e) {
        ShowOnPage("the game data cannot be used: " + std::string(e.what()));
        return 1;
    }
    if (!options.stage.empty()) {
        if (std::string error = game::SelectStageFromCommandLine(options.stage, g->data.Game); !error.empty()) {
            ShowOnPage(error);
            return 2;
        }
    }
    // As on the desktop, a stored file that cannot be used never stops the game: it is moved aside in
    // the lasting storage, what can be read of it is carried over, and the first screen says so.
    const std::string storePath = std::string(kWebStoreDir) + "/" + kWebProgressFile;
    game::OpenedProgressStore opened = game::OpenProgressStore(storePath);
    game::UseProgressStore(opened);
    g->store = std::move(opened.store);
    g->store->SetCommitListener(PersistAfterCommit);
    g->movedTo = opened.movedTo;
    if (!game::Storage::Notice().empty()) engine::log::InfoF("web", "{}", game::Storage::Notice());
    // The move and the fresh store happened before anything listened for commits.
    if (!opened.movedTo.empty()) PersistAfterCommit();
    engine::log::InfoF("web", "stored progress in {}: {} stage(s) cleared", storePath,
                       game::Storage::GetStageProgression().Stages.size());
    try {
        g->journal = std::make_shared<game::EventJournal>(std::string(kWebStoreDir) + "/" +
                                                         game::EventJournal::kFileName);
        g->journal->SetCommitListener(PersistAfterCommit);
        game::UseEventJournal(g->journal);
    } catch (const game::EventJournalError& e) {
        engine::log::ErrorF("web", "{}; the game's events go to the log only", e.what());
    }
    const uint32_t seed = options.seed ? *options.seed : WebClockSeed();
    engine::random::InitState(seed);
    engine::log::InfoF("web", "random seed {} (repeat with ?seed={})", seed, seed);
    game::RegisterScenes(g->engine, g->data, &g->projectiles);
    std::string scene = game::kStartSceneName;
    if (!options.stage.empty()) {
        scene = game::BattleModel::kBattleScene;
        game::StartStage(game::StageDataHolder::StageIdx, g->data.Game);
    }
    try {
        g->window = engine::Window::Open("Chainpaw");
        engine::HostSettings settings;
        settings.AssetsRoot = std::string(kWebDataRoot) + "/assets";
        settings.Store = g->store.get();
        g->host = engine::AddWindowHost(g->engine, *g->window, settings);
    } catch (const std::exception& e) {
        ShowOnPage(std::string("the game cannot draw in this browser: ") + e.what());
        return 1;
    }
    if (options.autoplay) {
        g->bot = game::StartBattleAutoplay(g->engine, 0, &g->projectiles);
        if (auto* b = g->bot.Get()) b->ThroughLobby = options.stage.empty();
    }
    g->engine.SetQuitOnSceneBuildFailure(true);
    game::StartAnalytics(g->engine, g->data.Game.Analytics, g->store.get());
    g->engine.LoadScene(scene);
    // The page going hidden may be the last the game hears: the queued events are written then.
    emscripten_set_visibilitychange_callback(
        g, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
            auto* game = static_cast<WebGame*>(user);
            if (e->hidden && game->journal) game->journal->Flush();
            return false;
        });
    engine::RunInBrowser(
        g->engine,
        [g] {
            if (g->firstFrame) {
                g->firstFrame = false;
                EM_ASM({ Module.chainpawFirstFrame(); });
            }
        },
        [g] {
            if (!g->engine.SceneBuildFailure().empty()) ShowOnPage(g->engine.SceneBuildFailure());
            else ShowOnPage("the game has ended; reload the page to play again");
        });
    return 0;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* chainpaw_status() {
    if (!gWebGame) return "{}";
    gWebGame->status = WebStatus(*gWebGame);
    return gWebGame->status.c_str();
}

int main(int argc, char** argv) {
    WebOptions options;
    if (std::string error = ParseWebOptions(argc, argv, options); !error.empty()) {
        ShowOnPage(error);
        return 2;
    }
    try {
        return StartWebGame(options);
    } catch (const std::exception& e) {
        ShowOnPage(std::string("stopped: ") + e.what());
        return 1;
    }
}
