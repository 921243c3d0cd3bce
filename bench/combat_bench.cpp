// The battle's costs, on the shipped battle scene and data, headless (no renderer, no audio).
//   WholeStage/<n>   stage n played by the built-in player from its start to its result: wall time
//                    against game time (x_realtime), the share of the run spent inside Box2D's own
//                    world step (box2d_share, from the world's profile of each step), and the peak
//                    memory of the process so far (getrusage; this benchmark runs first, so it is
//                    the peak of these runs)
//   StressFrame/<d>  one frame of 1/60 s with about 70 cells on the board, 60 monsters spread over
//                    the battle area, and 300 projectiles of every colour in flight, topped up each
//                    frame as they land (their creation and removal are part of the frame), with
//                    the projectiles' and target choosers' linear scans over the monster list; d = 1
//                    with the HUD's damage number over every hit, as the game shows them, d = 0
//                    without them
//   BattleFrame/<m>  the same frame at battle scale: m monsters (60, 200) and 1000 projectiles in
//                    flight, with the damage numbers; the projectile sweeps grow with monsters x
//                    projectiles
//   SweepScan/<m>    the projectile sweeps alone: 1000 sweeps of one frame's path each (below the
//                    monsters, so none is hit) over m monsters standing in the battle scene
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/battle_autoplay.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/cell.h"
#include "game/combat/bullet_base.h"
#include "game/combat/bullet_sweep.h"
#include "game/combat/bullet_templates.h"
#include "game/combat/monster.h"
#include "game/combat/monster_container.h"
#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"
#include "game/ui/damage_ui_spanwer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// An engine with the modules of a headless run that nobody watches, the battle scene registered
// on data, and an in-memory store.
struct Game {
    game::BattleSceneData& data;
    std::unique_ptr<engine::KvStore> store = engine::KvStore::OpenInMemory();
    game::ProjectileCounts projectiles;
    engine::Engine e;

    explicit Game(game::BattleSceneData& d, uint32_t seed) : data(d) {
        engine::random::InitState(seed);
        game::StageDataHolder::ResetSelection();
        game::Storage::Use(store.get());
        e.AddModule<engine::Input>();
        e.AddModule<engine::ui::EventSystem>(e);
        e.AddModule<engine::Physics>();
        e.AddModule<engine::Haptics>();
        game::RegisterBattleScene(e, data, &projectiles);
    }
    ~Game() {
        if (auto* m = game::BattleModel::Instance())
            while (game::BattleModel::BlockCounter() > 0) m->BlockInput(false);
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
        game::Storage::Use(nullptr);
        game::StageDataHolder::ResetSelection();
        e.GetTime().timeScale = 1.0f;
    }
    engine::Weak<game::BattleAutoplay> StartAutoplay() {
        return game::StartBattleAutoplay(e, 0, &projectiles);
    }
    void Play(int stageIdx) {
        game::StartStage(stageIdx, data.Game);
        e.LoadScene(game::BattleModel::kBattleScene);
    }
};

game::BattleSceneData LoadData() {
    return game::LoadBattleSceneData(game::DefaultDataDirectory());
}

// ---------------------------------------------------------------- a whole stage

// Added after the physics module, so it runs right after each world step: sums the time Box2D
// measured inside that step.
struct StepTimeTally : engine::Module {
    double milliseconds = 0.0;
    void StepPhysics(engine::Engine& e, float) override {
        if (engine::Physics* p = engine::PhysicsOf(e)) milliseconds += p->World().GetProfile().step;
    }
};

void BM_WholeStage(benchmark::State& state) {
    game::BattleSceneData data = LoadData();
    const int stageIdx = int(state.range(0)) - 1;
    double gameSeconds = 0.0, wallSeconds = 0.0, stepSeconds = 0.0;
    int frames = 0, won = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        Game g(data, seed++);
        StepTimeTally& tally = g.e.AddModule<StepTimeTally>();
        g.StartAutoplay();
        g.Play(stageIdx);
        const auto start = std::chrono::steady_clock::now();
        int n = 0;
        // Ten minutes of play at most; a stage ends long before.
        while (n < 60 * 600 &&
               game::BattleModel::Instance()->Result() == game::BattleModel::ResultState::Playing) {
            g.e.Frame(kFrame);
            ++n;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stepSeconds += tally.milliseconds / 1000.0;
        gameSeconds += n * double(kFrame);
        frames += n;
        won += game::BattleModel::Instance()->Result() == game::BattleModel::ResultState::Win;
    }
    state.counters["x_realtime"] = gameSeconds / wallSeconds;
    state.counters["box2d_share"] = stepSeconds / wallSeconds;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["won"] = double(won) / double(state.iterations());
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_WholeStage)->Name("WholeStage")->Arg(1)->Arg(6)->Arg(12)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the stress frame

constexpr int kMonsters = 60;
constexpr int kProjectiles = 300;

// The test stage with no waves, a player who cannot fall and slightly smaller cells, so the board
// settles at about 70.
game::BattleSceneData StressData() {
    game::BattleSceneData d = LoadData();
    d.Game.Battle.playerMaxHp = 1 << 30;
    d.Game.TestStage.Waves.clear();
    d.Board.Cell.Radius = 0.42f;
    d.Board.Cell.SpriteSize = 0.88f;
    return d;
}

struct Stress {
    game::BattleSceneData data = StressData();
    Game g{data, 11};
    std::vector<engine::Weak<game::BulletBase>> shots;
    std::vector<const game::BulletTemplate*> kinds;
    size_t next = 0;
    size_t inFlight = kProjectiles;

    // damageNumbers: the HUD's numbers over every hit, as the game shows them; without them the
    // frame is the board, the monsters and the projectiles alone.
    explicit Stress(bool damageNumbers, int monsterCount = kMonsters, int projectileCount = kProjectiles)
        : inFlight(size_t(projectileCount)) {
        for (const auto& [colour, id] : data.Bullets.ColorProjectiles)
            if (const game::BulletTemplate* t = data.Bullets.FindProjectile(id)) kinds.push_back(t);
        g.Play(-1);
        if (!damageNumbers)
            if (engine::Object* numbers = g.e.FindObject("DamageNumbers"))
                g.e.Destroy(numbers->GetComponent<game::DamageUISpanwer>());
        // The opening enemy phase passes and the player's phase waits for touches that never come,
        // so the monsters stand spread over the battle area as they do while the shots fly.
        while (game::TurnManager::Instance()->CurrentTurn() != game::Turn::Player) g.e.Frame(kFrame);
        auto* pool = g.e.FindObject("Monsters")->GetComponent<game::MonsterContainer>();
        const game::BattleAreaData& area = data.Monsters.Area;
        for (int i = 0; i < monsterCount; ++i) {
            const auto& t = data.Monsters.Templates[size_t(i) % data.Monsters.Templates.size()];
            // Enough hit points to outlive the run.
            game::Monster* m = pool->Spawn(t.Id, 10000.0f);
            m->GetObject().SetPosition({engine::random::Range(area.xMin + 0.5f, area.xMax - 0.5f),
                                        engine::random::Range(area.yMin + 1.0f, area.yMax - 0.5f)});
        }
        // The board settles; then the projectiles fly until as many land as are made, and the
        // damage numbers come and go at the same pace.
        for (int i = 0; i < 480; ++i) g.e.Frame(kFrame);
        for (int i = 0; i < 120; ++i) {
            TopUp();
            g.e.Frame(kFrame);
        }
    }

    // Back to kProjectiles in flight: the ones that hit or expired are replaced by new shots from
    // the player's anchor, aimed at a monster or (for direction shots) thrown upward.
    void TopUp() {
        std::erase_if(shots, [](const engine::Weak<game::BulletBase>& b) { return !b || b->Despawned(); });
        const auto& monsters = game::Monster::MonsterContainer;
        const engine::Vec2 anchor = data.Monsters.Area.PlayerAttackAnchor;
        while (shots.size() < inFlight) {
            const game::BulletTemplate& t = *kinds[next++ % kinds.size()];
            engine::Object& o = g.e.Instantiate(t.Id, anchor);
            game::BulletBase* b = o.GetComponent<game::BulletBase>();
            if (t.Has("BulletMoveDirection") || monsters.empty())
                b->Init(engine::Vec2{engine::random::Range(-0.7f, 0.7f), 1.0f}.Normalized());
            else
                b->Init(monsters[size_t(engine::random::Range(0, int(monsters.size())))]);
            shots.push_back(engine::WeakOf(b));
        }
    }
};

void RunFrames(benchmark::State& state, Stress& s) {
    const double before = ResidentMegabytes();
    const int madeBefore = [&] {
        int n = 0;
        for (const auto& [id, count] : s.g.projectiles) n += count;
        return n;
    }();
    for (auto _ : state) {
        s.TopUp();
        s.g.e.Frame(kFrame);
    }
    int made = -madeBefore;
    for (const auto& [id, count] : s.g.projectiles) made += count;
    state.counters["cells"] = double(game::Cell::CellContainer.size());
    state.counters["monsters"] = double(game::Monster::MonsterContainer.size());
    state.counters["projectiles"] = double(s.shots.size());
    state.counters["made_per_frame"] = double(made) / double(state.iterations());
    state.counters["rss_growth_MB"] = ResidentMegabytes() - before;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["objects"] = double(s.g.e.ObjectCount());
}

void BM_StressFrame(benchmark::State& state) {
    Stress s(state.range(0) == 1);
    RunFrames(state, s);
}
// arg 1: with the HUD's damage numbers, 0: without them
BENCHMARK(BM_StressFrame)->Name("StressFrame")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

constexpr int kBattleProjectiles = 1000;

void BM_BattleFrame(benchmark::State& state) {
    Stress s(true, int(state.range(0)), kBattleProjectiles);
    RunFrames(state, s);
}
// arg: monsters on the battle area
BENCHMARK(BM_BattleFrame)->Name("BattleFrame")->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SweepScan(benchmark::State& state) {
    game::BattleSceneData data = StressData();
    Game g{data, 13};
    g.Play(-1);
    g.e.Frame(kFrame);
    auto* pool = g.e.FindObject("Monsters")->GetComponent<game::MonsterContainer>();
    const game::BattleAreaData& area = data.Monsters.Area;
    for (int i = 0; i < int(state.range(0)); ++i) {
        const auto& t = data.Monsters.Templates[size_t(i) % data.Monsters.Templates.size()];
        game::Monster* m = pool->Spawn(t.Id, 10000.0f);
        m->GetObject().SetPosition({engine::random::Range(area.xMin + 0.5f, area.xMax - 0.5f),
                                    engine::random::Range(area.yMin + 1.0f, area.yMax - 0.5f)});
    }
    const game::BulletTemplate& t = *data.Bullets.FindProjectile(data.Bullets.ColorProjectiles.begin()->second);
    game::BulletBase* bullet = g.e.Instantiate(t.Id, area.PlayerAttackAnchor).GetComponent<game::BulletBase>();
    bullet->Init(engine::Vec2{0.0f, 1.0f});
    std::vector<engine::Vec2> starts;
    for (int i = 0; i < 1000; ++i)
        starts.push_back({engine::random::Range(area.xMin, area.xMax), area.yMin - 3.0f});
    std::vector<game::Monster*> found;
    int hits = 0;
    for (auto _ : state) {
        for (const engine::Vec2 start : starts) {
            game::SweepRequest request;
            request.Start = start;
            request.End = start + engine::Vec2{0.0f, 0.15f};
            request.Allowance = 1 << 30;
            hits += game::Sweep(*bullet, request, found).Hits;
        }
    }
    state.counters["monsters"] = double(game::Monster::MonsterContainer.size());
    state.counters["hits"] = double(hits);
}
// arg: monsters on the battle area
BENCHMARK(BM_SweepScan)->Name("SweepScan")->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
