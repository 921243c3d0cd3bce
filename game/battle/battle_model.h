// The state of one battle and the referee of its end: hit points, fever gauge, colour energies, the
// basic-attack stack, kill count, experience and buffs; win and loss with their result sequences;
// the fever reminder and first-time fever onboarding; the global input blocker; the scene changes
// after a result. A scene singleton of the battle scene; only the input-block counter and the
// "feverOnboard" flag in the key-value store outlive it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/state_facade.h"
#include "game/battle/battle_links.h"
#include "game/common/cell_color.h"
#include "game/common/color_energy.h"
#include "game/common/event.h"
#include "game/battle/exp_model.h"
#include "game/common/game_constants.h"
#include "game/battle/buff_model.h"
#include "game/common/stage_table.h"
#include "lib/engine/singleton_behaviour_on_scene.h"

namespace game {

class BattleModel : public TesselLib::Engine::SingletonBehaviourOnScene<BattleModel> {
  public:
    enum class ResultState { Playing = 0, Win = 1, Lose = 2 };

    static constexpr const char* kLobbyScene = "OutGame";
    static constexpr const char* kBattleScene = "MainGameScene";
    static constexpr const char* kFeverOnboardKey = "feverOnboard";
    // Seconds until the fever reminder shows after the gauge fills or the reminder is dismissed.
    static constexpr float kReminderDelay = 20.0f;

    // Scene references and waits that only the model uses; set once by the scene builder.
    struct Authored {
        engine::Weak<engine::Object> loseObj;
        engine::Weak<engine::Object> winObj;  // the win panel's object; Links.ShowWinPanel drives the panel
        engine::Weak<engine::Object> replayLoseObj;
        engine::Weak<engine::Object> replayWinObj;
        engine::Weak<engine::Object> redScreen;
        engine::Weak<engine::Object> globalInputBlocker;
        std::string feverReady;
        std::string feverReady_Vfx;
        engine::Weak<engine::Object> feverNotice;
        engine::Weak<engine::Object> feverNotice_Shiny;
        float feverOnboardInputBlockerDuration = 1.0f;
        float feverOnboardDelayDuration = 1.0f;
        float resultDelay = 3.5f;
        bool CHEAT_maxFever = false;
    };
    void SetAuthored(Authored a) { authored = std::move(a); }

    // --- state ---
    int playerCurHp() const { return curHp; }
    // Strikes taken so far: a damage event raised right after one is the player's own, which the
    // HUD shows apart from the damage the player deals.
    int HurtCount() const { return hurtCount; }
    int FeverGaugeCur = 0;
    int FeverGaugeBefore = 0;
    int playerMaxHp = 100;
    int FeverGaugeMax = 60;
    int basicAttackStack = 0;
    int playerAttackBasic = 10;
    int KillCount = 0;
    Event<int, engine::Vec2> OnDamage;
    Event<int, engine::Vec2> OnHeal;
    Event<int> OnCount;
    const game::StageTable* StageTable = nullptr;
    game::GameConstants GameConstants;
    game::ExpModel& ExpModel();
    game::BuffModel& BuffModel();
    std::vector<ColorEnergy> colorEnergies;
    engine::Weak<engine::Object> feverOnboardPanel;
    std::string feverNotice_Not_YourTurn;
    std::string feverNotice_Not_Full;
    int feverCount = 0;
    float touchTime = 0.0f;
    ResultState Result() const { return result; }
    // This battle was won on a stage of the table but its clear could not be stored; the win panel
    // says so.
    bool ProgressNotSaved() const { return progressNotSaved; }
    BattleLinks Links;

    // --- operations ---
    void AddCount(CellColor color, int count, engine::Vec2 position);
    void AddBasicCount(int count);
    void AddColor(CellColor color, int count);
    void AddFever(int count);
    // Sets the gauge from outside the counts: a boss's onboarding fills it, the fever button empties
    // it. No ready effects, as the caller brings its own notice; and the next count compares with
    // this value, so a gauge filled here is not taken for newly full then, and one emptied here is
    // when counts fill it again.
    void SetFeverGauge(int value);
    void Hurt(int damage);
    void Heal(int value);
    void Win();
    void Lose();
    void BlockInput(bool block);
    void ToLobby();
    void Replay();
    void NextStage();
    void FeverNoticeReset();

    // Nesting depth of input blocks, shared by every battle of the engine's run.
    static int BlockCounter() { return blockCounter; }
    // The energy record of a colour (first match), or null.
    ColorEnergy* EnergyOf(CellColor color);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Init();
    engine::Routine WinSequence();
    engine::Routine LoseSequence();
    engine::Routine FeverOnboarding();

    Authored authored;
    int curHp = 0;
    int hurtCount = 0;
    std::optional<game::ExpModel> expModel;
    std::optional<game::BuffModel> buffModel;
    ResultState result = ResultState::Playing;
    bool progressNotSaved = false;
    struct InputBlocks {
        int depth = 0;
    };
    static inline engine::EngineField<&InputBlocks::depth> blockCounter;
};

}  // namespace game
