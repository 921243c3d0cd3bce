// A headless battle scene for tests: small hand-made game data, an in-memory key-value store, a
// recording analytics reporter, and the battle core built by the same function the game uses.
#pragma once

#include "support/frame_steps.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/kv_store.h"
#include "game/analytics/analytics_manager.h"
#include "game/battle/battle_model.h"
#include "game/battle/battle_scene_core.h"
#include "game/battle/fever_notice.h"
#include "game/battle/turn_manager.h"
#include "game/common/game_data.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"
#include "game/ui/hud_templates.h"
#include "game/ui/stage_start_notice_ui.h"

namespace test_support {

constexpr float kDt = 1.0f / 60.0f;

struct RecordedEvent {
    std::string Name;
    std::vector<game::AnalyticsParameter> Parameters;
};

class RecordingReporter : public game::AnalyticsReporter {
  public:
    std::vector<RecordedEvent> Events;
    void Report(const std::string& name, const std::vector<game::AnalyticsParameter>& parameters) override {
        Events.push_back({name, parameters});
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& e : Events) n += e.Name == name;
        return n;
    }
};

// Collects error lines of the log while alive.
class ErrorLog {
  public:
    ErrorLog() {
        id_ = engine::log::AddListener(
            [this](engine::log::Level level, std::string_view, std::string_view message) {
                if (level == engine::log::Level::Error) Lines.emplace_back(message);
            });
    }
    ~ErrorLog() { engine::log::RemoveListener(id_); }
    std::vector<std::string> Lines;
    bool Contains(std::string_view text) const {
        for (auto& l : Lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

  private:
    int id_ = 0;
};

inline game::StageData SimpleStage(bool noFever = false) {
    game::StageData s;
    s.StageCellType = game::stageCellType::heart | game::stageCellType::blue | game::stageCellType::purple;
    s.NoFeverGauge = noFever;
    game::WaveData w;
    w.Monsters.push_back({"slime", 3, 10});
    s.Waves.push_back(w);
    return s;
}

// Ten stages; stage index 1 has no fever gauge.
inline game::GameData MakeTestData() {
    game::GameData d;
    d.GameConstants.ExpForLevel = {10, 20};
    d.GameConstants.PlayerHealBasic = 2;
    d.GameConstants.FeverTime = 5.0f;
    auto& t = d.Battle;
    t.playerMaxHp = 100;
    t.FeverGaugeMax = 10;
    t.playerAttackBasic = 10;
    t.touchTime = 0.0f;
    t.feverOnboardInputBlockerDuration = 0.5f;
    t.feverOnboardDelayDuration = 0.25f;
    t.resultDelay = 3.5f;
    t.colorEnergies = {{game::CellColor::Blue, 0, 10},
                       {game::CellColor::Purple, 0, 10},
                       {game::CellColor::Yellow, 0, 12},
                       {game::CellColor::Green, 0, 12}};
    t.EnemyTurnTime = 1.5f;
    t.PlayerTurnCount = 3;
    t.PlayerAttackPreDelay = 0.4f;
    t.PlayerAttackPostDelay = 0.6f;
    t.StageStartNoticeSeconds = 0.5f;
    for (int i = 0; i < 10; ++i) d.StageTable.Stages.push_back(SimpleStage(i == 1));
    d.TestStage = SimpleStage();
    return d;
}

// Stage selection for a fixture: a table index, the test stage (-1), or nothing chosen at all.
struct Selection {
    static constexpr int kNothing = -100;
    int idx = 0;
};

// Calls fn once from its first Update, as a button press inside a frame would.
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

class BattleScene {
  public:
    game::GameData data;
    std::unique_ptr<engine::KvStore> store = engine::KvStore::OpenInMemory();
    std::shared_ptr<RecordingReporter> analytics = std::make_shared<RecordingReporter>();
    engine::Engine e;
    game::BattleCore core;
    // The stage banner, as the HUD would add it; a test scene that builds the HUD takes the HUD's.
    engine::Weak<game::StageStartNoticeUI> banner;
    int builds = 0;
    // Runs after each build of the battle scene, before its first frame (wiring later pieces).
    std::function<void(BattleScene&)> onBuild;

    explicit BattleScene(int stageIdx = 0, std::function<void(game::GameData&)> tune = {},
                         std::function<void(BattleScene&)> wire = {})
        : data(MakeTestData()), onBuild(std::move(wire)) {
        if (tune) tune(data);
        game::Storage::Use(store.get());
        game::AnalyticsManager::SetReporter(analytics);
        if (stageIdx != Selection::kNothing) game::SelectStage(stageIdx, data);
        e.RegisterScene(game::BattleModel::kLobbyScene, [](engine::Engine&) {});
        e.RegisterScene(game::BattleModel::kBattleScene, [this](engine::Engine& en) {
            engine::Object& root = en.CreateObject("Battle");
            // The notices and flashes the core creates are the HUD's own, as in the game.
            game::hud::RegisterHudTemplates(en);
            core = game::AddBattleCore(en, root, data);
            ++builds;
            banner = {};
            if (onBuild) onBuild(*this);
            if (game::TurnManager* turns = core.turns.Get(); turns && !turns->Links.StartStageBanner)
                banner = game::AddStageBanner(en, root, data.Battle.StageStartNoticeSeconds, turns);
        });
        e.LoadScene(game::BattleModel::kBattleScene);
    }

    ~BattleScene() {
        e.LoadScene(game::BattleModel::kLobbyScene);
    }

    game::BattleModel* Model() const { return core.model.Get(); }
    game::TurnManager* Turns() const { return core.turns.Get(); }
    game::Turn Turn() const { return Turns()->CurrentTurn(); }

    void Run(int frames) { testing_support::RunFrames(e, frames); }
    // Runs frames until pred holds (checked after each frame); returns the frames run, or -1.
    int RunUntil(const std::function<bool()>& pred, int maxFrames = 60 * 60) {
        return testing_support::RunFramesUntil(e, pred, maxFrames);
    }
    // Game time of the engine.
    double Now() const { return e.GetTime().time; }
    // Drives the scene into its first player phase.
    void ToPlayerPhase() {
        if (RunUntil([this] { return Turn() == game::Turn::Player; }) < 0)
            throw std::runtime_error("no player phase");
    }
    int Copies(const std::string& templateName) const {
        int n = 0;
        const std::string clone = templateName + "(Clone)";
        std::function<void(engine::Object*)> walk = [&](engine::Object* o) {
            if (o->Name() == clone && !o->IsDestroying()) ++n;
            for (engine::Object* c : o->Children()) walk(c);
        };
        for (engine::Object* r : e.RootObjects()) walk(r);
        return n;
    }
    // Runs one frame in which fn is called from a component's Update.
    void CallInFrame(std::function<void()> fn) {
        e.CreateObject("call").AddComponentWith<CallOnce>([&](CallOnce& c) { c.fn = std::move(fn); });
        e.Frame(kDt);
    }
    // Counts the copies made from now on of a template the game itself registers (see Created). A
    // name the game does not register fails the test: counting a stand-in would prove nothing.
    void CountTemplate(const std::string& name) {
        const engine::TemplateBuilder* shipped = e.FindTemplate(name);
        ASSERT_NE(shipped, nullptr) << "the game registers no template \"" << name << "\"";
        e.RegisterTemplate(name, [build = *shipped, count = &created[name]](engine::Object& root) {
            build(root);
            ++*count;
        });
    }
    // Copies made of a counted template, live or gone.
    int Created(const std::string& name) const {
        auto it = created.find(name);
        return it != created.end() ? it->second : 0;
    }

  private:
    std::map<std::string, int> created;
};

}  // namespace test_support
