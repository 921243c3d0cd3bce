// The board's costs.
//   ChainSearch/*     the selection search on a dense board of 70 and of 500 cells, all of one
//                     colour (the worst case: every cell is a candidate), the grid-narrowed search
//                     against the direct quadratic one that defines the result
//   BoardFrame/*      one frame of the whole board at about 70 or 480 cells through the engine (physics,
//                     spawner casts, input rule, selection and drawing logic, cover, trails; no
//                     renderer), one physics step per frame: with no finger, a finger held still on
//                     a chain, and a finger moved onto another chain every frame (the worst case:
//                     the selection and its drawing are rebuilt each frame)
//   BareStep/*        the Box2D step alone of a copy of the same bodies, for the ratio to the frame
// Each frame runs 0.02 s, so it makes exactly one physics step, like the bare step it is set against.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/battle/battle_model.h"
#include "game/battle/battle_scene_core.h"
#include "game/battle/turn_manager.h"
#include "game/board/board_scene.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/board/chain_search.h"
#include "game/board/stand_in_attack.h"
#include "game/common/game_data.h"
#include "game/stages/stage_data_holder.h"

namespace {

constexpr float kStep = 0.02f;
// The cell size, against the 70-cell board's, that fills the board with about 480.
constexpr float kSmallCellScale = 0.38f;

// ---------------------------------------------------------------- chain search

// A settled-looking pile: rows of touching cells with a little jitter, one unit per cell.
std::vector<engine::Vec2> DenseBoard(int n) {
    std::mt19937 rng(77u);
    std::uniform_real_distribution<float> jitter(-0.04f, 0.04f);
    const int perRow = n <= 70 ? 9 : 25;
    std::vector<engine::Vec2> points;
    for (int i = 0; i < n; ++i) {
        const int row = i / perRow, col = i % perRow;
        points.push_back(
            {float(col) * 0.95f + (row % 2) * 0.475f + jitter(rng), float(row) * 0.82f + jitter(rng)});
    }
    // Container order is spawn order, not position order.
    std::shuffle(points.begin(), points.end(), rng);
    return points;
}

void BM_ChainSearchGrid(benchmark::State& state) {
    const std::vector<engine::Vec2> points = DenseBoard(int(state.range(0)));
    std::vector<game::ChainNode> out;
    game::ChainSearchScratch scratch;
    for (auto _ : state) {
        game::SearchChain(points, 0, 1.4f, out, scratch);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["chain"] = double(out.size());
}
BENCHMARK(BM_ChainSearchGrid)->Name("ChainSearch/grid")->Arg(70)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_ChainSearchDirect(benchmark::State& state) {
    const std::vector<engine::Vec2> points = DenseBoard(int(state.range(0)));
    std::vector<game::ChainNode> out;
    for (auto _ : state) {
        game::SearchChainDirect(points, 0, 1.4f, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["chain"] = double(out.size());
}
BENCHMARK(BM_ChainSearchDirect)->Name("ChainSearch/direct")->Arg(70)->Arg(500)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- a whole board

game::GameData BenchGameData() {
    game::GameData d;
    d.GameConstants.ExpForLevel = {1000000};
    d.GameConstants.FeverTime = 1e6f;  // a fever that lasts the whole benchmark
    d.Battle.FeverGaugeMax = 1000000;
    d.Battle.EnemyTurnTime = 0.1f;
    d.Battle.StageStartNoticeSeconds = 0.05f;
    game::StageData stage;
    stage.StageCellType = game::stageCellType::heart | game::stageCellType::blue |
                          game::stageCellType::purple | game::stageCellType::yellow |
                          game::stageCellType::green;
    stage.Waves.push_back({});
    d.StageTable.Stages.push_back(stage);
    d.TestStage = stage;
    return d;
}

// The shipped board with slightly smaller cells, so it settles at about 70; or with much smaller
// ones, so it settles at about 480.
game::BoardData BenchBoardData(int cells) {
    game::BoardData b;
    const float scale = cells > 70 ? kSmallCellScale : 1.0f;
    b.Cell.Radius = 0.42f * scale;
    b.Cell.SpriteSize = 0.88f * scale;
    return b;
}

struct Board {
    game::GameData data = BenchGameData();
    game::BoardData boardData;
    engine::Engine e;
    game::BattleCore core;
    game::BoardScene board;

    Board(bool allowSleep, int cells) : boardData(BenchBoardData(cells)) {
        engine::random::InitState(5);
        game::StageDataHolder::ResetSelection();
        game::SelectStage(0, data);
        e.AddModule<engine::Input>();
        engine::PhysicsSettings settings;
        settings.AllowSleep = allowSleep;
        e.AddModule<engine::Physics>(settings);
        game::AddBoardModules(e);
        e.RegisterScene("Bench", [this](engine::Engine& en) {
            engine::Object& root = en.CreateObject("Battle");
            game::AddBoardCamera(en, root, boardData);
            core = game::AddBattleCore(en, root, data);
            board = game::BuildBoard(en, root, boardData);
            game::LinkBoardToBattle(board, core);
            root.AddComponent<game::StandInAttack>();
        });
        e.LoadScene("Bench");
        // Into a long fever, so touches are taken and the world keeps stepping while one is held.
        for (int i = 0; i < 600 && core.turns->CurrentTurn() != game::Turn::Player; ++i) e.Frame(kStep);
        core.turns->Fever();
        for (int i = 0; i < 600; ++i) e.Frame(kStep);  // fill and settle
    }
    ~Board() {
        while (game::BattleModel::BlockCounter() > 0) core.model->BlockInput(false);
        game::StageDataHolder::ResetSelection();
    }
    engine::Vec2 Screen(engine::Vec2 world) const {
        return engine::Camera::Main(e)->WorldToScreenPoint(world);
    }
};

// A bare Box2D world holding copies of the board's bodies, poses, velocities and masses.
std::unique_ptr<b2World> CopyWorld(b2World& src) {
    auto dst = std::make_unique<b2World>(src.GetGravity());
    dst->SetAllowSleeping(src.GetAllowSleeping());
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.awake = b->IsAwake();
        def.allowSleep = b->IsSleepingAllowed();
        def.fixedRotation = b->IsFixedRotation();
        b2Body* copy = dst->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
    }
    return dst;
}

void Report(benchmark::State& state, const Board& b) {
    state.counters["cells"] = double(game::Cell::CellContainer.size());
    state.counters["bodies"] = double(engine::PhysicsOf(b.e)->BodyCount());
    int awake = 0;
    for (b2Body* body = engine::PhysicsOf(b.e)->World().GetBodyList(); body; body = body->GetNext())
        awake += body->IsAwake() && body->GetType() == b2_dynamicBody;
    state.counters["awake"] = awake;
}

// first arg 0: sleeping allowed (a settled board rests, so the bare step costs almost nothing), 1: every
// body kept awake (the step does its full work, as while cells fall and roll); second: the cells the
// board is sized for (70, 480)
void BM_BoardFrameIdle(benchmark::State& state) {
    Board b(state.range(0) == 0, int(state.range(1)));
    for (auto _ : state) b.e.Frame(kStep);
    Report(state, b);
}
BENCHMARK(BM_BoardFrameIdle)->Name("BoardFrame/idle")->ArgsProduct({{0, 1}, {70, 480}})->Unit(benchmark::kMicrosecond);

// A finger held still on a cell: the pick and the pointer-over-UI test every frame, the chain drawn
// layer by layer once, over the physics (a fever, so the world still steps).
void BM_BoardFrameHeld(benchmark::State& state) {
    Board b(state.range(0) == 0, int(state.range(1)));
    engine::Input& input = *b.e.GetModule<engine::Input>();
    const auto& cells = game::Cell::CellContainer;
    input.QueuePress(b.Screen(cells[cells.size() / 2]->Position()));
    for (auto _ : state) b.e.Frame(kStep);
    Report(state, b);
    state.counters["selected"] = double(game::CellManager::Instance()->SelectedCells.size());
}
BENCHMARK(BM_BoardFrameHeld)->Name("BoardFrame/held")->ArgsProduct({{0, 1}, {70, 480}})->Unit(benchmark::kMicrosecond);

// A finger held down and sliding from one cell to another every frame: a new selection, its
// drawing and pulses each frame, on top of the physics (a fever, so the world still steps).
void BM_BoardFrameSliding(benchmark::State& state) {
    Board b(state.range(0) == 0, int(state.range(1)));
    engine::Input& input = *b.e.GetModule<engine::Input>();
    const engine::Vec2 a = b.Screen(game::Cell::CellContainer.front()->Position());
    input.QueuePress(a);
    b.e.Frame(kStep);
    // Two cells of different chains; the settled board keeps them in place (the awake one jiggles
    // a little, which the pick does not mind).
    const auto& cells = game::Cell::CellContainer;
    const engine::Vec2 targets[2] = {b.Screen(cells[cells.size() / 2]->Position()),
                                     b.Screen(cells[cells.size() / 3]->Position())};
    bool flip = false;
    for (auto _ : state) {
        input.QueueMove(targets[flip]);
        flip = !flip;
        b.e.Frame(kStep);
    }
    state.counters["selected"] = double(game::CellManager::Instance()->SelectedCells.size());
    Report(state, b);
}
BENCHMARK(BM_BoardFrameSliding)->Name("BoardFrame/sliding")->ArgsProduct({{0, 1}, {70, 480}})->Unit(benchmark::kMicrosecond);

void BM_BareStep(benchmark::State& state) {
    Board b(state.range(0) == 0, int(state.range(1)));
    std::unique_ptr<b2World> world = CopyWorld(engine::PhysicsOf(b.e)->World());
    for (auto _ : state) world->Step(kStep, 8, 3);
    state.counters["bodies"] = double(world->GetBodyCount());
}
BENCHMARK(BM_BareStep)->Name("BareStep")->ArgsProduct({{0, 1}, {70, 480}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
