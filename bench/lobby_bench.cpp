// Opening the lobby, as a player sees it: from the scene load to the first frame drawn, headless at
// 540 x 960, with the shipped data and art and a store holding three cleared stages (so the lobby
// stays rather than going into the first stage).
//   LobbyOpen/warm   the lobby opened again and again: the sprite and text caches already hold its
//                    pictures, as on any visit after the first
//   LobbyOpen/cold   every cache dropped before each opening, as on the first visit after a start
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app_host/host.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/drivers.h"
#include "engine/render/renderer.h"
#include "engine/storage/kv_store.h"
#include "game/battle/battle_model.h"
#include "game/reading/data_root.h"
#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/scenes.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"

namespace {

struct LobbyBenchRun {
    game::BattleSceneData data = game::LoadBattleSceneData(game::DefaultDataDirectory());
    std::unique_ptr<engine::KvStore> store = engine::KvStore::OpenInMemory();
    engine::Engine e;
    engine::HostModules host;

    LobbyBenchRun() {
        engine::log::SetEcho(false);
        game::StageDataHolder::ResetSelection();
        game::Storage::Use(store.get());
        for (int i = 0; i < 3; ++i) game::Storage::StageClear(i, {80, 1, 0, 2, 0});
        engine::HostSettings settings;
        settings.AssetsRoot = game::DefaultAssetsDirectory();
        settings.WithAudio = false;
        host = engine::AddHeadlessHost(e, settings);
        game::RegisterScenes(e, data);
        e.RegisterScene("Empty", [](engine::Engine&) {});
    }
    ~LobbyBenchRun() {
        e.LoadScene("Empty");
        game::Storage::Use(nullptr);
        game::StageDataHolder::ResetSelection();
    }
    void Open() {
        e.LoadScene(game::BattleModel::kLobbyScene);
        e.Frame(engine::kHeadlessFrameDelta);
    }
    void Leave() {
        e.LoadScene("Empty");
        e.Frame(engine::kHeadlessFrameDelta);
    }
};

void BM_LobbyOpen(benchmark::State& state) {
    const bool cold = state.range(0) == 1;
    LobbyBenchRun run;
    run.Open();  // the templates and the font are in place from here on
    run.Leave();
    for (auto _ : state) {
        state.PauseTiming();
        run.Leave();
        if (cold) run.host.Renderer->DropCaches();
        state.ResumeTiming();
        run.Open();
    }
    if (!game::LobbySceneRefs::Find(run.e)) state.SkipWithError("the lobby did not open");
}
BENCHMARK(BM_LobbyOpen)->Name("LobbyOpen/warm")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyOpen)->Name("LobbyOpen/cold")->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
