/*
 * Puts the battle scene's central objects together and sets which stage it plays. AddBattleCore
 * creates the stage holder, then the overlays and panels, then the model and turn manager, because
 * the setup callbacks of those two copy handles that must already be filled in. Tuning values are
 * copied out of the authored data, while stage records and the stage table are passed as pointers
 * into it. Stage selection works apart from this by writing the holder's static fields, and the
 * command line form ends in the index form.
 */
#include "game/battle/battle_scene_core.h"

#include <charconv>

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"
#include "game/battle/fever_notice.h"
#include "game/battle/turn_manager.h"
#include "game/common/game_data.h"
#include "game/stages/stage_data_holder.h"

namespace game {

namespace {

// Creates a switched-off child of parent and hands back a weak handle, so that the model or turn
// manager can show it later without owning it.
engine::Weak<engine::Object> Hidden(engine::Engine& e, const char* name, engine::Object& parent) {
    engine::Object& o = e.CreateObject(name, &parent);
    o.SetActive(false);
    return o.Handle();
}

}  // namespace

BattleCore AddBattleCore(engine::Engine& e, engine::Object& root, const GameData& data) {
    namespace tpl = battle_templates;
    const BattleTuning& t = data.Battle;
    BattleCore core;

    // The holder settles the stage at creation; it comes first so nothing created after it can see
    // a half-settled selection.
    engine::Object& holderObject = e.CreateObject("StageDataHolder", &root);
    // Keeps the address of the test stage, one reason data has to outlive the scene.
    core.holder = engine::WeakOf(&holderObject.AddComponentWith<StageDataHolder>(
        [&](StageDataHolder& h) { h.TestData = &data.TestStage; }));

    core.losePanel = Hidden(e, "LosePanel", root);
    core.winPanel = Hidden(e, "WinPanel", root);
    core.replayLose = Hidden(e, "ReplayLose", root);
    core.replayWin = Hidden(e, "ReplayWin", root);
    core.redScreen = Hidden(e, "RedScreen", root);
    core.inputBlocker = Hidden(e, "GlobalInputBlocker", root);
    core.feverNoticeShiny = Hidden(e, "FeverNoticeShiny", root);
    core.feverOnboardPanel = Hidden(e, "FeverOnboardPanel", root);
    core.feverFireVfx = Hidden(e, "FeverFireVfx", root);
    core.feverCellPanel = Hidden(e, "FeverCellPanel", root);
    // Not switched off like its neighbours: the turn manager spawns its turn notices as children
    // of this panel.
    core.turnCountPanel = e.CreateObject("TurnCountPanel", &root).Handle();

    core.feverNotice = Hidden(e, "FeverNotice", root);
    // Can be attached before the model exists, as it looks the model up only when the reminder is
    // dismissed.
    core.feverNotice->AddComponent<FeverNotice>();

    engine::Object& modelObject = e.CreateObject("BattleModel", &root);
    core.model = engine::WeakOf(&modelObject.AddComponentWith<BattleModel>([&](BattleModel& m) {
        BattleModel::Authored a;
        a.loseObj = core.losePanel;
        a.winObj = core.winPanel;
        a.replayLoseObj = core.replayLose;
        a.replayWinObj = core.replayWin;
        a.redScreen = core.redScreen;
        a.globalInputBlocker = core.inputBlocker;
        a.feverReady = tpl::kFeverReady;
        a.feverReady_Vfx = tpl::kFeverReadyVfx;
        a.feverNotice = core.feverNotice;
        a.feverNotice_Shiny = core.feverNoticeShiny;
        a.feverOnboardInputBlockerDuration = t.feverOnboardInputBlockerDuration;
        a.feverOnboardDelayDuration = t.feverOnboardDelayDuration;
        a.resultDelay = t.resultDelay;
        a.CHEAT_maxFever = t.CHEAT_maxFever;
        m.SetAuthored(std::move(a));
        m.playerMaxHp = t.playerMaxHp;
        m.FeverGaugeMax = t.FeverGaugeMax;
        m.playerAttackBasic = t.playerAttackBasic;
        // The table is shared by pointer, whereas the constants and colour energies below are
        // copied, so changes made during a battle leave the authored data alone.
        m.StageTable = &data.StageTable;
        m.GameConstants = data.GameConstants;
        m.colorEnergies = t.colorEnergies;
        m.feverOnboardPanel = core.feverOnboardPanel;
        m.feverNotice_Not_YourTurn = tpl::kFeverNotYourTurn;
        m.feverNotice_Not_Full = tpl::kFeverNotFull;
        m.touchTime = t.touchTime;
    }));

    engine::Object& turnObject = e.CreateObject("TurnManager", &root);
    core.turns = engine::WeakOf(&turnObject.AddComponentWith<TurnManager>([&](TurnManager& m) {
        m.EnemyTurnTime = t.EnemyTurnTime;
        m.PlayerTurnCount = t.PlayerTurnCount;
        m.PlayerAttackPreDelay = t.PlayerAttackPreDelay;
        m.PlayerAttackPostDelay = t.PlayerAttackPostDelay;
        m.turnCountPanel = core.turnCountPanel;
        m.turnNotice_YourTurn = tpl::kTurnNoticeYourTurn;
        m.turnNotice_EnemyTurn = tpl::kTurnNoticeEnemyTurn;
        m.feverStart = tpl::kFeverStart;
        m.feverFireVfx = core.feverFireVfx;
        m.feverCellPanel = core.feverCellPanel;
        m.attackStartVfx = tpl::kAttackStartVfx;
    }));
    return core;
}

std::string SelectStage(int idx, const GameData& data) {
    const int n = int(data.StageTable.Stages.size());
    // Index -1 passes as the test stage. With three stages, index 3 is refused and the message
    // names stage 4, since users count from 1.
    if (idx < -1 || idx >= n)
        return "there is no stage " + std::to_string(idx + 1) + "; the stages are 1 to " + std::to_string(n);
    StageDataHolder::StageIdx = idx;
    // The sign is tested first because -1 cast to size_t would be a huge index.
    StageDataHolder::StageData = idx < 0 ? &data.TestStage : &data.StageTable.Stages[size_t(idx)];
    StageDataHolder::QueuedStageIdx = -1;
    StageDataHolder::QueuedStageData = nullptr;
    return {};
}

std::string SelectStageFromCommandLine(std::string_view value, const GameData& data) {
    if (value == "test") return SelectStage(-1, data);
    const int n = int(data.StageTable.Stages.size());
    int number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Text left over after the digits fails the end check, so "3x" is refused; empty text and
    // numbers too big for int come back as an error code.
    if (ec != std::errc() || end != value.data() + value.size() || number < 1 || number > n)
        return "--stage: expected a stage number from 1 to " + std::to_string(n) + " or \"test\", got \"" +
               std::string(value) + "\"";
    return SelectStage(number - 1, data);
}

}  // namespace game
