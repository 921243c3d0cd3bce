/*
 * Holds one battle's hit points, fever gauge, colour energies and result. Update tests for the win
 * and drives the fever notices, AddCount takes in what the board gathered, and Hurt takes in
 * strikes on the player. Win and Lose act only while the result is Playing, then start a timed
 * sequence that brings up the panels. Replay and NextStage pass the stage to the next scene
 * through StageDataHolder's queued fields. Other pieces are reached through Links, whose entries
 * are tested before each call because they may be empty.
 */
#include "game/battle/battle_model.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/analytics/analytics_manager.h"
#include "game/battle/scene_helpers.h"
#include "game/battle/stage_info.h"
#include "game/battle/turn_manager.h"
#include "game/common/saturating.h"
#include "game/sound/sound_effects.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"

namespace game {

namespace {

// Without a turn manager the answer is Enemy, which keeps the fever reminder hidden but still lets
// AddCount fill the gauge.
Turn CurrentTurnOrEnemy() {
    TurnManager* t = TurnManager::Instance();
    return t ? t->CurrentTurn() : Turn::Enemy;
}

}  // namespace

// Filled by Init, which runs from Awake. Another component's Awake may run earlier and would meet
// the exception.
game::ExpModel& BattleModel::ExpModel() {
    if (!expModel)
        throw std::logic_error("BattleModel::ExpModel is created at set-up; read it no earlier than Start");
    return *expModel;
}

game::BuffModel& BattleModel::BuffModel() {
    if (!buffModel)
        throw std::logic_error("BattleModel::BuffModel is created at set-up; read it no earlier than Start");
    return *buffModel;
}

void BattleModel::Awake() {
    SingletonBehaviourOnScene::Awake();
    Init();
}

// Both models are built anew, so experience and buffs start afresh with each battle, and the
// result objects are hidden until a sequence shows them.
void BattleModel::Init() {
    expModel.emplace(GameConstants);
    // Links is read at each call, not here, so the board may fill its entry after this has run.
    buffModel.emplace([this](CellColor c) {
        if (Links.UpgradeLiveCells) Links.UpgradeLiveCells(c);
    });
    feverCount = 0;
    curHp = playerMaxHp;
    FeverGaugeCur = 0;
    SetActive(authored.loseObj, false);
    SetActive(authored.winObj, false);
    SetActive(authored.replayLoseObj, false);
    SetActive(authored.replayWinObj, false);
}

ColorEnergy* BattleModel::EnergyOf(CellColor color) {
    auto it = std::find_if(colorEnergies.begin(), colorEnergies.end(),
                           [color](const ColorEnergy& e) { return e.Color == color; });
    return it != colorEnergies.end() ? &*it : nullptr;
}

// Goes on after the result is decided; only the win test is tied to Playing.
void BattleModel::Update() {
    // 1. The battle is won once every wave has been spawned and no monster is left.
    if (result == ResultState::Playing && Links.AllWavesSpawned && Links.AllWavesSpawned() &&
        !(Links.AnyMonsterLeft && Links.AnyMonsterLeft()))
        Win();

    // 2. The reminder's countdown keeps falling below 0.
    touchTime -= GetEngine().GetTime().deltaTime;

    // 3. The fever reminder is only for the first stages and the first fevers of a battle.
    const Turn turn = CurrentTurnOrEnemy();
    const bool full = FeverGaugeCur == FeverGaugeMax;
    // Index 3 is the fourth stage, so the reminder covers stages 1 to 4, and it ends once
    // feverCount reaches 2.
    const bool eligible = full && turn == Turn::Player && StageDataHolder::StageIdx <= 3 && feverCount <= 1;
    if (!eligible) {
        SetActive(authored.feverNotice, false);
    } else {
        // The key is written before the sequence starts and only its presence is tested, so the
        // onboarding runs once per installation.
        engine::KvStore* store = Storage::Store();
        // Without a store the onboarding is left out, while the notice below still works.
        if (store && !store->HasKey(kFeverOnboardKey)) {
            store->SetString(kFeverOnboardKey, "true");
            StartRoutine(FeverOnboarding());
        }
        // The countdown restarts when the gauge fills and in FeverNoticeReset, so the notice
        // appears only after kReminderDelay has passed without either.
        SetActive(authored.feverNotice, touchTime <= 0.0f);
    }

    // 4. The full-gauge shine, except while the fever runs.
    SetActive(authored.feverNotice_Shiny, full && turn != Turn::Fever);
}

// Every colour, hearts included, feeds the basic attack and the fever gauge. Hearts heal only once
// healing is unlocked; the other colours go to their energy.
void BattleModel::AddCount(CellColor color, int count, engine::Vec2 position) {
    AddBasicCount(count);
    if (color != CellColor::Heart) {
        AddColor(color, count);
    } else if (BuffModel().HealUnlocked()) {
        // Multiplied before the integer division: 3 hearts at a basic 5 with 50 percent extra give
        // 3 * 5 * 150 / 100 = 22, the fraction dropped.
        const int heal = count * GameConstants.PlayerHealBasic * (BuffModel().HealAmountPercent + 100) / 100;
        Heal(heal);
        // Listeners get the computed amount, even when Heal stops earlier at the maximum.
        if (OnHeal.HasListeners()) OnHeal.Raise(heal, position);
    }
    // One step per arriving trail whatever its count, and none during the fever itself.
    if (CurrentTurnOrEnemy() != Turn::Fever) AddFever(authored.CHEAT_maxFever ? FeverGaugeMax : 1);
}

void BattleModel::AddBasicCount(int count) {
    basicAttackStack += count;
    if (OnCount.HasListeners()) OnCount.Raise(count);
}

// What arrives for a locked colour is dropped, not kept for a later unlock.
void BattleModel::AddColor(CellColor color, int count) {
    if (!BuffModel().IsUnlocked(color)) return;
    // The scene gives every unlockable colour a record; a colour without one gathers nothing.
    if (ColorEnergy* energy = EnergyOf(color)) energy->CurValue = SaturatedInt(int64_t(energy->CurValue) + count);
}

// FeverGaugeBefore holds the gauge after the last change, so the ready effects appear only on the
// step that fills it: with a maximum of 10, going from 9 to 10 spawns them, another trail at 10
// does not. A stage with NoFeverGauge adds 0.
void BattleModel::AddFever(int count) {
    const game::StageData* stage = StageDataHolder::StageData;
    const int add = stage && stage->NoFeverGauge ? 0 : count;
    FeverGaugeCur = std::clamp(FeverGaugeCur + add, 0, FeverGaugeMax);
    if (FeverGaugeCur == FeverGaugeMax && FeverGaugeBefore < FeverGaugeMax) {
        SpawnTemplate(GetEngine(), authored.feverReady);
        SpawnTemplate(GetEngine(), authored.feverReady_Vfx);
        touchTime = kReminderDelay;
    }
    FeverGaugeBefore = FeverGaugeCur;
}

// Moves both values together, so setting the gauge straight to full spawns no ready effects, now
// or at the next AddFever.
void BattleModel::SetFeverGauge(int value) {
    FeverGaugeCur = std::clamp(value, 0, FeverGaugeMax);
    FeverGaugeBefore = FeverGaugeCur;
}

// The difference is taken in 64 bits so it cannot overflow before the clamp to 0 and playerMaxHp.
// PlayerAttacked is called before a possible Lose, so its listeners hear of the fatal strike ahead
// of the defeat.
void BattleModel::Hurt(int damage) {
    curHp = SaturatedInt(std::clamp(int64_t(curHp) - damage, int64_t(0), int64_t(playerMaxHp)));
    ++hurtCount;
    PlaySound(Sfx::PlayerHurt);
    if (Links.PlayerAttacked) Links.PlayerAttacked();
    if (curHp < 1) Lose();
    // Integer division: with a maximum of 100 the limit is 33, so 33 points turn the red screen on
    // and healing to 34 turns it off.
    if (curHp <= playerMaxHp / 3) SetActive(authored.redScreen, true);
}

void BattleModel::Heal(int value) {
    curHp = SaturatedInt(std::clamp(int64_t(curHp) + value, int64_t(0), int64_t(playerMaxHp)));
    if (curHp > playerMaxHp / 3) SetActive(authored.redScreen, false);
}

void BattleModel::Win() {
    if (result != ResultState::Playing) return;
    // Set before any callback, so a further call to Win or Lose from one of them ends at the guard
    // above.
    result = ResultState::Win;
    PlaySound(Sfx::Win);
    if (Links.BattleWon) Links.BattleWon();
    const int stageIdx = StageDataHolder::StageIdx;
    // A negative index is neither stored nor reported, but the win sequence still runs.
    if (stageIdx >= 0) {
        // 45 of 60 points left gives 75; a maximum of 0 gives 0 instead of a division by zero.
        const int hpPercent = playerMaxHp == 0 ? 0 : SaturatedInt(int64_t(curHp) * 100 / playerMaxHp);
        auto level = [this](CellColor c) { return Links.PerkLevel ? Links.PerkLevel(c) : 0; };
        StageClearInfo info{hpPercent, level(CellColor::Blue), level(CellColor::Purple),
                            level(CellColor::Yellow), level(CellColor::Green)};
        // A refused or failed save must not take the result away from the player: the record is
        // lost (the stored progress stays as it was), the log says why, the win panel tells the
        // player, and the win goes on.
        try {
            Storage::StageClear(stageIdx, info);
        } catch (const std::exception& e) {
            progressNotSaved = true;
            engine::log::ErrorF("battle", "the clear of stage {} was not stored: {}", stageIdx + 1, e.what());
        }
        AnalyticsManager::StageClear(stageIdx, hpPercent);
    }
    StartRoutine(WinSequence());
}

// Shares its guard with Win, so when the last monster and the player fall in the same frame,
// whichever call comes first settles the result.
void BattleModel::Lose() {
    if (result != ResultState::Playing) return;
    result = ResultState::Lose;
    PlaySound(Sfx::Lose);
    if (Links.BattleLost) Links.BattleLost();
    AnalyticsManager::StageFail(StageDataHolder::StageIdx);
    StartRoutine(LoseSequence());
}

// Blocks nest: after two calls with true the blocker stays up until the second call with false. A
// release at 0 is ignored, so the count cannot go negative.
void BattleModel::BlockInput(bool block) {
    if (block) {
        if (blockCounter == 0) SetActive(authored.globalInputBlocker, true);
        ++blockCounter;
    } else if (blockCounter >= 1) {
        --blockCounter;
        if (blockCounter == 0) SetActive(authored.globalInputBlocker, false);
    }
}

void BattleModel::ToLobby() {
    GetEngine().LoadScene(kLobbyScene);
}

// Queues the stage being played once more. The list serves only to report whether that stage had
// been cleared; without a stage table it is empty and nothing is reported.
void BattleModel::Replay() {
    const auto list = StageTable ? CreateStageInfoList(*StageTable, Storage::GetStageProgression())
                                 : std::vector<StageInfo>{};
    StageDataHolder::QueuedStageData = StageDataHolder::StageData;
    StageDataHolder::QueuedStageIdx = StageDataHolder::StageIdx;
    GetEngine().LoadScene(kBattleScene);
    // The test stage has no entry in the list and is never reported.
    const int idx = StageDataHolder::StageIdx;
    if (idx >= 0 && idx < int(list.size())) AnalyticsManager::StageReplay(idx, list[size_t(idx)].isCleared);
}

void BattleModel::NextStage() {
    const auto list = StageTable ? CreateStageInfoList(*StageTable, Storage::GetStageProgression())
                                 : std::vector<StageInfo>{};
    const int next = StageDataHolder::StageIdx + 1;
    // In a table of five, index 3 goes on to 4, but from 4 the next would be 5 and the call only
    // logs. Without a stage table the list is empty and every call ends here.
    if (next < 0 || next >= int(list.size())) {
        engine::log::ErrorF("battle", "there is no stage after stage {}; staying on this one",
                            StageDataHolder::StageIdx + 1);
        return;
    }
    StageDataHolder::QueuedStageData = list[size_t(next)].stageData;
    StageDataHolder::QueuedStageIdx = next;
    GetEngine().LoadScene(kBattleScene);
}

void BattleModel::FeverNoticeReset() {
    SetActive(authored.feverNotice, false);
    touchTime = kReminderDelay;
}

// With a resultDelay of 1 the panel shows at 2 seconds, the stars move at 3 and the replay object
// appears at 3.2. Physics is restored first, as the battle may end while a held chain has the
// world frozen.
engine::Routine BattleModel::WinSequence() {
    co_await engine::WaitSeconds{2.0f};
    if (Links.RestoreAutomaticPhysics) Links.RestoreAutomaticPhysics();
    if (Links.ShowWinPanel) Links.ShowWinPanel();
    co_await engine::WaitSeconds{authored.resultDelay};
    if (Links.MoveStarsUp) Links.MoveStarsUp();
    co_await engine::WaitSeconds{0.2f};
    SetActive(authored.replayWinObj, true);
}

// The losing counterpart, without stars: the replay object follows the panel after resultDelay.
engine::Routine BattleModel::LoseSequence() {
    co_await engine::WaitSeconds{2.0f};
    if (Links.RestoreAutomaticPhysics) Links.RestoreAutomaticPhysics();
    SetActive(authored.loseObj, true);
    co_await engine::WaitSeconds{authored.resultDelay};
    SetActive(authored.replayLoseObj, true);
}

// Holds input blocked until the panel has been up for its blocker time; the closing BlockInput has
// to match the opening one, or the count would never return to 0. With exactly 3 touches left the
// panel opens at once; any other count, or no turn manager, waits for the delay first.
engine::Routine BattleModel::FeverOnboarding() {
    BlockInput(true);
    TurnManager* turns = TurnManager::Instance();
    if (!turns || turns->TurnCount != 3) co_await engine::WaitSeconds{authored.feverOnboardDelayDuration};
    SetActive(feverOnboardPanel, true);
    co_await engine::WaitSeconds{authored.feverOnboardInputBlockerDuration};
    BlockInput(false);
}

}  // namespace game
