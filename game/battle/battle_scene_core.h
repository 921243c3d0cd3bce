// The battle scene's core pieces: stage holder, battle model, turn cycle and the objects they
// switch (overlays, panels), tuned from the authored data. The scene builder
// adds them under a root and then attaches the board, combat, HUD and presentation, wiring their
// entries in the model's and turn manager's Links.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace game {

struct GameData;
class BattleModel;
class TurnManager;
class StageDataHolder;

struct BattleCore {
    engine::Weak<StageDataHolder> holder;
    engine::Weak<BattleModel> model;
    engine::Weak<TurnManager> turns;
    // Objects the model and turn cycle switch on and off; all start hidden. Visuals go under them.
    engine::Weak<engine::Object> losePanel, winPanel, replayLose, replayWin, redScreen, inputBlocker;
    engine::Weak<engine::Object> feverNotice, feverNoticeShiny, feverOnboardPanel;
    engine::Weak<engine::Object> turnCountPanel, feverFireVfx, feverCellPanel;
};

// Template names the core creates copies of; the scene registers them, and building it fails when
// one is missing.
namespace battle_templates {
inline constexpr const char* kFeverReady = "FeverReady";
inline constexpr const char* kFeverReadyVfx = "FeverReadyVfx";
inline constexpr const char* kFeverNotYourTurn = "FeverNoticeNotYourTurn";
inline constexpr const char* kFeverNotFull = "FeverNoticeNotFull";
inline constexpr const char* kTurnNoticeYourTurn = "TurnNoticeYourTurn";
inline constexpr const char* kTurnNoticeEnemyTurn = "TurnNoticeEnemyTurn";
inline constexpr const char* kFeverStart = "FeverStart";
inline constexpr const char* kAttackStartVfx = "AttackStartVfx";
}  // namespace battle_templates

// Adds the core under root while the battle scene is being built. data must outlive the scene.
BattleCore AddBattleCore(engine::Engine& engine, engine::Object& root, const GameData& data);

// Chooses the stage the battle scene plays, as the lobby would. value is a stage number from 1 to
// the table's size, or "test" for the test stage. Returns an empty string on success, else a
// message for the user (nothing is changed then).
std::string SelectStageFromCommandLine(std::string_view value, const GameData& data);
// Chooses stage index idx (0-based) of the table; -1 is the test stage. Returns an error message
// or an empty string.
std::string SelectStage(int idx, const GameData& data);

}  // namespace game
