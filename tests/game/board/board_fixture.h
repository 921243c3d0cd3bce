// A headless battle scene with the board for tests: the battle core built by the game's own
// function, the board over it, scripted pointer input through the Input module and a fixed seed.
// By default the board has no spawners and no gravity, so cells stay where a test puts them.
#pragma once

#include "support/frame_steps.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/battle/battle_model.h"
#include "game/battle/battle_scene_core.h"
#include "game/battle/turn_manager.h"
#include "game/board/board_scene.h"
#include "game/board/board_templates.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/board/cell_spawner.h"
#include "game/board/fx_trail.h"
#include "game/board/fx_trail_pool.h"
#include "game/board/stand_in_attack.h"
#include "game/common/game_data.h"
#include "game/stages/stage_data_holder.h"
#include "game/ui/hud_templates.h"

namespace board_test {

constexpr float kDt = 1.0f / 60.0f;

inline game::GameData MakeGameData(game::stageCellType colors) {
    game::GameData d;
    d.GameConstants.ExpForLevel = {1000};
    d.GameConstants.FeverTime = 5.0f;
    auto& t = d.Battle;
    t.FeverGaugeMax = 1000;
    t.EnemyTurnTime = 0.1f;
    t.PlayerTurnCount = 3;
    t.PlayerAttackPreDelay = 0.3f;
    t.PlayerAttackPostDelay = 0.1f;
    t.StageStartNoticeSeconds = 0.05f;
    game::StageData stage;
    stage.StageCellType = colors;
    stage.Waves.push_back({});
    d.StageTable.Stages.push_back(stage);
    d.TestStage = stage;
    return d;
}

// Tuning that makes timings easy to read in tests.
inline game::BoardData MakeBoardData() {
    game::BoardData b;
    b.Layout.SpawnerCount = 0;
    b.Manager.cellDistance = 1.4f;
    b.Manager.setDelay = 0.1f;
    b.Manager.destroyDelayNormal = 0.2f;
    b.Manager.destroyDelayFever = 0.1f;
    b.Manager.bombDestroyBombDelayNormal = 0.3f;
    b.Manager.bombDestroyBombDelayFever = 0.15f;
    b.Manager.bombDistance = 1.8f;
    b.Manager.bombDistanceIncrement = 0.1f;
    b.Manager.bombScaleIncrement = 0.05f;
    b.Manager.bombForce = 2.0f;
    return b;
}

inline constexpr game::stageCellType kAllColors = game::stageCellType::heart | game::stageCellType::blue |
                                                  game::stageCellType::purple | game::stageCellType::yellow |
                                                  game::stageCellType::green;

class Board {
  public:
    game::GameData data;
    game::BoardData boardData;
    engine::Engine e;
    game::BattleCore core;
    game::BoardScene board;

    explicit Board(game::stageCellType colors = kAllColors, std::function<void(game::BoardData&)> tune = {},
                   bool gravity = false, uint64_t seed = 1)
        : data(MakeGameData(colors)), boardData(MakeBoardData()) {
        if (tune) tune(boardData);
        engine::random::InitState(seed);
        game::SelectStage(0, data);
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.RegisterScene("BoardTest", [this, gravity](engine::Engine& en) {
            game::AddBoardModules(en);
            if (!gravity) engine::PhysicsOf(en)->SetGravity({0.0f, 0.0f});
            engine::Object& root = en.CreateObject("Battle");
            game::AddBoardCamera(en, root, boardData);
            // The notices the core creates are the HUD's, as in the game.
            game::hud::RegisterHudTemplates(en);
            core = game::AddBattleCore(en, root, data);
            board = game::BuildBoard(en, root, boardData);
            game::LinkBoardToBattle(board, core);
            root.AddComponent<game::StandInAttack>();
        });
        e.LoadScene("BoardTest");
    }
    ~Board() { e.LoadScene("Empty"); }

    game::BattleModel* Model() const { return core.model.Get(); }
    game::TurnManager* Turns() const { return core.turns.Get(); }
    game::CellManager* Manager() const { return board.manager.Get(); }
    game::Turn Turn() const { return Turns()->CurrentTurn(); }
    game::CellManager::State State() const { return Manager()->CurState(); }
    engine::Physics& Physics() const { return *engine::PhysicsOf(e); }
    engine::Input& Input() const { return *e.GetModule<engine::Input>(); }
    engine::Haptics& Haptics() const { return *e.GetModule<engine::Haptics>(); }

    void Run(int frames) { testing_support::RunFrames(e, frames); }
    // Runs frames until pred holds after one; returns how many ran, or -1.
    int RunUntil(const std::function<bool()>& pred, int maxFrames = 60 * 30) {
        return testing_support::RunFramesUntil(e, pred, maxFrames);
    }
    void ToPlayerPhase() {
        if (RunUntil([this] { return Turn() == game::Turn::Player; }) < 0)
            throw std::runtime_error("no player phase");
    }
    void ToFeverPhase() {
        ToPlayerPhase();
        CallInFrame([this] { Turns()->Fever(); });
        if (RunUntil([this] { return Turn() == game::Turn::Fever; }) < 0)
            throw std::runtime_error("no fever phase");
    }
    // Runs one frame in which fn is called from a component's Update.
    void CallInFrame(std::function<void()> fn);

    game::Cell& Place(game::CellColor color, engine::Vec2 at) {
        engine::Object& o = e.Instantiate(game::CellTemplateName(color), at, 0.0f, board.cells.Get());
        return *o.GetComponent<game::Cell>();
    }
    // A bomb as a chain of `chain` cells would leave it.
    game::Cell& PlaceBomb(game::CellColor color, engine::Vec2 at, float range) {
        engine::Object& o = e.Instantiate(game::BombTemplateName(color), at, 0.0f, board.cells.Get());
        game::Cell& c = *o.GetComponent<game::Cell>();
        c.destroyRange = range;
        c.destroyBombToSkillGauge = 10.0f;
        return c;
    }

    engine::Vec2 Screen(engine::Vec2 world) const {
        return engine::Camera::Main(e)->WorldToScreenPoint(world);
    }
    // Scripted gestures: frame numbers count from the next frame.
    void Play(const engine::ScriptPointer& p) { Input().Play(p.Script()); }
    void Press(engine::Vec2 world) {
        engine::ScriptPointer p;
        p.Press(0, Screen(world));
        Play(p);
    }
    void MoveTo(engine::Vec2 world) {
        engine::ScriptPointer p;
        p.MoveTo(0, Screen(world));
        Play(p);
    }
    void Release() {
        engine::ScriptPointer p;
        p.Release(0);
        Play(p);
    }
    // Press at, hold for `hold` frames, release, and run the frame that reads the release.
    void Tap(engine::Vec2 world, int hold = 3) {
        engine::ScriptPointer p;
        p.Press(0, Screen(world)).Release(hold);
        Play(p);
        Run(hold + 1);
    }
    // The touches left as the turn manager will show them next frame.
    int TouchesLeft() {
        Run(1);
        return Turns()->TurnCount;
    }

    std::vector<int> Depths() const {
        std::vector<int> out;
        for (auto& s : Manager()->SelectedCells) out.push_back(s.depth);
        return out;
    }
    std::vector<game::Cell*> SelectedList() const {
        std::vector<game::Cell*> out;
        for (auto& s : Manager()->SelectedCells) out.push_back(s.cell.Get());
        return out;
    }
    std::vector<game::Cell*> Parents() const {
        std::vector<game::Cell*> out;
        for (auto& s : Manager()->SelectedCells) out.push_back(s.parent.Get());
        return out;
    }
    size_t LiveCells() const { return game::Cell::CellContainer.size(); }
};

class CallOnce : public engine::Component {
  public:
    std::function<void()> fn;

  protected:
    void Update() override {
        if (auto f = std::move(fn)) f();
        fn = nullptr;
        GetEngine().Destroy(&GetObject());
    }
};

inline void Board::CallInFrame(std::function<void()> fn) {
    e.CreateObject("call").AddComponentWith<CallOnce>([&](CallOnce& c) { c.fn = std::move(fn); });
    e.Frame(kDt);
}

}  // namespace board_test
