// The UI hit test's costs, headless (no renderer).
//   UiFrame/synthetic/<n>  one frame of an engine with input and the event system, n scene objects
//                          outside the UI (roots with children, two components each), three canvases
//                          of 120 widgets, and a finger held still over no widget (every widget is
//                          looked at) that the event system hovers and a board-like component asks
//                          about each frame
//   UiFrame/battle/<d>     one frame of the shipped battle scene (HUD and perk panel) in the player's
//                          phase with a finger held still on a selected cell: the event system's hover
//                          and the board's pointer-over-UI test; d = 1 with five damage numbers shown
//                          each frame (the HUD's pool keeps a few hundred up)
//   UiHit/battle/<d>       one pointer-over-UI answer asked between frames (a fresh walk) on the same
//                          scene
// allocs_per_frame counts calls of the global operator new inside the timed loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"
#include "game/ui/damage_ui_spanwer.h"

#if __has_include("engine/ui/ui_raycaster.h")
#include "engine/ui/ui_raycaster.h"
#define CP_BENCH_HAS_RAYCASTER 1
#endif

#include "bench/support/counting_allocator.h"

namespace {
auto& gAllocations = bench_support::allocationCalls;
}  // namespace

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ReportCounters(benchmark::State& state, engine::Engine& e, uint64_t allocations,
                    [[maybe_unused]] uint64_t walksBefore) {
    const double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["objects"] = double(e.ObjectCount());
#ifdef CP_BENCH_HAS_RAYCASTER
    state.counters["walks_per_frame"] =
        double(engine::ui::UiRaycaster::Of(e)->WalkCount() - walksBefore) / frames;
#endif
}

uint64_t Walks([[maybe_unused]] engine::Engine& e) {
#ifdef CP_BENCH_HAS_RAYCASTER
    return engine::ui::UiRaycaster::Of(e)->WalkCount();
#else
    return 0;
#endif
}

// ---------------------------------------------------------------- a synthetic tree

class Payload : public engine::Component {};
class Tag : public engine::Component {};

// Asks each frame what the board asks.
class OverUiAsker : public engine::Component {
  public:
    int over = 0;

  protected:
    void Update() override { over += engine::ui::IsPointerOverUI(GetEngine(), 0); }
};

struct Synthetic {
    engine::Engine e;
    engine::Input& input = e.AddModule<engine::Input>();
    engine::ui::EventSystem& events = e.AddModule<engine::ui::EventSystem>(e);
    OverUiAsker* asker = nullptr;

    explicit Synthetic(int objects) {
        input.SetScreenSize(1080, 1920);
        for (int made = 0; made < objects;) {
            engine::Object& root = e.CreateObject("thing");
            root.AddComponent<Payload>();
            root.AddComponent<Tag>();
            ++made;
            for (int c = 0; c < 3 && made < objects; ++c, ++made) {
                engine::Object& child = e.CreateObject("part", &root);
                child.AddComponent<Payload>();
                child.AddComponent<Tag>();
            }
        }
        for (int k = 0; k < 3; ++k) {
            engine::ui::Canvas& canvas = engine::ui::CreateCanvas(e, "Canvas" + std::to_string(k), k * 10);
            for (int panel = 0; panel < 12; ++panel) {
                auto& p = engine::ui::CreateUiObject(canvas.GetObject(), "panel");
                p.anchorMin = p.anchorMax = {0.0f, 1.0f};
                p.pivot = {0.0f, 1.0f};
                p.anchoredPosition = {float(panel % 4) * 250.0f, -float(panel / 4) * 150.0f};
                p.sizeDelta = {240.0f, 140.0f};
                p.GetObject().AddComponent<engine::ui::Image>();
                for (int w = 0; w < 9; ++w) {
                    auto& r = engine::ui::CreateUiObject(p.GetObject(), "widget");
                    r.sizeDelta = {40.0f, 30.0f};
                    r.anchoredPosition = {float(w % 3) * 45.0f - 45.0f, float(w / 3) * 35.0f - 35.0f};
                    if (w % 3 == 0)
                        r.GetObject().AddComponent<engine::ui::Label>().text = "x";
                    else
                        r.GetObject().AddComponent<engine::ui::Image>();
                }
            }
        }
        asker = &e.CreateObject("board").AddComponent<OverUiAsker>();
        input.QueuePress({540.0f, 1700.0f});  // below every panel
        for (int i = 0; i < 10; ++i) e.Frame(kFrame);
    }
};

void BM_UiFrameSynthetic(benchmark::State& state) {
    Synthetic s(int(state.range(0)));
    const uint64_t walks = Walks(s.e);
    const uint64_t before = gAllocations.load();
    for (auto _ : state) s.e.Frame(kFrame);
    ReportCounters(state, s.e, gAllocations.load() - before, walks);
    state.counters["over"] = double(s.asker->over);
}
BENCHMARK(BM_UiFrameSynthetic)
    ->Name("UiFrame/synthetic")
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the battle scene

struct Battle {
    game::BattleSceneData data = game::LoadBattleSceneData(game::DefaultDataDirectory());
    std::unique_ptr<engine::KvStore> store = engine::KvStore::OpenInMemory();
    engine::Engine e;

    explicit Battle(bool damageNumbers) {
        engine::random::InitState(5);
        game::StageDataHolder::ResetSelection();
        game::Storage::Use(store.get());
        e.AddModule<engine::Input>();
        e.AddModule<engine::ui::EventSystem>(e);
        e.AddModule<engine::Physics>();
        e.AddModule<engine::Haptics>();
        game::RegisterBattleScene(e, data, nullptr);
        game::StartStage(0, data.Game);
        e.LoadScene(game::BattleModel::kBattleScene);
        for (int i = 0; i < 600 && game::TurnManager::Instance()->CurrentTurn() != game::Turn::Player; ++i)
            e.Frame(kFrame);
        for (int i = 0; i < 180; ++i) e.Frame(kFrame);
        if (damageNumbers) numbers = e.FindObject("DamageNumbers")->GetComponent<game::DamageUISpanwer>();
        const auto& cells = game::Cell::CellContainer;
        if (!cells.empty())
            e.GetModule<engine::Input>()->QueuePress(
                engine::Camera::Main(e)->WorldToScreenPoint(cells[cells.size() / 2]->Position()));
        for (int i = 0; i < 240; ++i) Frame();  // the numbers come and go at the pace of the frame
    }
    // A frame of a busy battle: with numbers, five hits are shown each frame.
    void Frame() {
        if (numbers)
            for (int i = 0; i < 5; ++i) numbers->OnDamage(++hits, {float(hits % 10) * 0.3f - 1.5f, 2.0f});
        e.Frame(kFrame);
    }
    game::DamageUISpanwer* numbers = nullptr;
    int hits = 0;
    ~Battle() {
        if (auto* m = game::BattleModel::Instance())
            while (game::BattleModel::BlockCounter() > 0) m->BlockInput(false);
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
        game::Storage::Use(nullptr);
        game::StageDataHolder::ResetSelection();
    }
};

void BM_UiFrameBattle(benchmark::State& state) {
    Battle b(state.range(0) == 1);
    const uint64_t walks = Walks(b.e);
    const uint64_t before = gAllocations.load();
    for (auto _ : state) b.Frame();
    ReportCounters(state, b.e, gAllocations.load() - before, walks);
    state.counters["selected"] = double(game::CellManager::Instance()->SelectedCells.size());
}
BENCHMARK(BM_UiFrameBattle)->Name("UiFrame/battle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UiHitBattle(benchmark::State& state) {
    Battle b(state.range(0) == 1);
    const uint64_t before = gAllocations.load();
    int over = 0;
    for (auto _ : state) over += engine::ui::IsPointerOverUI(b.e, 0);
    state.counters["allocs_per_ask"] = double(gAllocations.load() - before) / double(state.iterations());
    state.counters["over"] = double(over);
}
BENCHMARK(BM_UiHitBattle)->Name("UiHit/battle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
