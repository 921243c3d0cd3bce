/*
 * Runs the battle's turn cycle as a state machine stepped once per frame. Control goes from Enemy
 * to Player, through Delay to PlayerAttack, and through Delay back to Enemy; Fever leads into
 * PlayerAttack when its time is up. Update decides when a phase ends, while routines carry the
 * waits between phases and set the next one. Enemy and Fever share the turnTime countdown, so
 * whatever enters either phase must set it.
 */
#include "game/battle/turn_manager.h"

#include "engine/core/engine.h"
#include "game/analytics/analytics_manager.h"
#include "game/battle/battle_model.h"
#include "game/battle/scene_helpers.h"
#include "game/sound/sound_effects.h"

namespace game {

// The battle opens in the enemy phase, so the first player turn comes only after EnemyTurnTime has
// run out.
void TurnManager::Start() {
    currentTurn = Turn::Enemy;
    turnTime = EnemyTurnTime;
    if (Links.StartStageBanner) Links.StartStageBanner();
}

void TurnManager::Update() {
    BattleModel* model = BattleModel::Instance();
    const float dt = GetEngine().GetTime().deltaTime;
    switch (currentTurn) {
        // Leaving this phase takes a used-up turn count, no fever starting and an idle board; an
        // unset BoardIdle link counts as idle.
        case Turn::Player:
            // A starting fever ends in the attack phase itself.
            if (turnCount <= 0 && !isFeverStarting && (!Links.BoardIdle || Links.BoardIdle())) {
                SpawnTemplate(GetEngine(), attackStartVfx);
                StartRoutine(DelaySequence(PlayerAttackPreDelay, Action::AttackTurn));
            }
            break;
        case Turn::PlayerAttack:
            // The attack phase lasts until the stack is used up. Without a model it ends at once
            // instead of stalling the cycle.
            if (!model || model->basicAttackStack == 0)
                StartRoutine(DelaySequence(PlayerAttackPostDelay, Action::EnemyTurn));
            break;
        case Turn::Enemy:
            turnTime -= dt;
            if (turnTime < 0.0f) {
                if (!(model && model->Result() == BattleModel::ResultState::Lose) && Links.ShowTurnCount)
                    Links.ShowTurnCount(PlayerTurnCount);
                // Repeats every frame while the first player phase waits for the banner; the
                // sequence ignores the repeats.
                StartRoutine(PlayerTurnSequence());
            }
            break;
        case Turn::Delay:
            break;
        case Turn::Fever:
            turnTime -= dt;
            if (turnTime < 0.0f) {
                currentTurn = Turn::PlayerAttack;
                PlaySound(Sfx::FeverEnd);
                SetActive(feverFireVfx, false);
                SetActive(feverCellPanel, false);
                TurnCount = turnCount;
                return;
            }
            break;
    }
    // Set again every frame, so both objects follow the phase whichever routine changed it.
    SetActive(feverFireVfx, currentTurn == Turn::Fever);
    SetActive(feverCellPanel, currentTurn == Turn::Fever);
    TurnCount = turnCount;
}

engine::Routine TurnManager::DelaySequence(float delay, Action action) {
    // At once, so the rule that began the sequence cannot fire again next frame.
    currentTurn = Turn::Delay;
    co_await engine::WaitSeconds{delay};
    if (action == Action::AttackTurn)
        AttackTurn();
    else
        EnemyTurn();
}

void TurnManager::AttackTurn() {
    currentTurn = Turn::PlayerAttack;
}

void TurnManager::EnemyTurn() {
    currentTurn = Turn::Enemy;
    turnTime = EnemyTurnTime;
    BattleModel* model = BattleModel::Instance();
    if (model && model->Result() == BattleModel::ResultState::Playing)
        SpawnTemplate(GetEngine(), turnNotice_EnemyTurn, turnCountPanel);
}

engine::Routine TurnManager::PlayerTurnSequence() {
    // The enemy countdown stays below zero until the phase changes, so Update keeps starting this
    // routine. The flag lets one instance wait for the banner and ends the others here.
    if (isWaitingOnPlayerTurn) co_return;
    isWaitingOnPlayerTurn = true;
    if (isFirstTurn) {
        while (Links.StageBannerPlaying && Links.StageBannerPlaying()) co_await engine::NextFrame{};
        isFirstTurn = false;
    }
    currentTurn = Turn::Player;
    turnCount = PlayerTurnCount;
    BattleModel* model = BattleModel::Instance();
    if (model && model->Result() == BattleModel::ResultState::Playing)
        SpawnTemplate(GetEngine(), turnNotice_YourTurn, turnCountPanel);
    isWaitingOnPlayerTurn = false;
    co_await engine::NextFrame{};
}

void TurnManager::Fever() {
    SpawnTemplate(GetEngine(), feverStart);
    PlaySound(Sfx::FeverStart);
    if (Links.CharacterFeverStart) Links.CharacterFeverStart();
    AnalyticsManager::UseFever();
    if (BattleModel* model = BattleModel::Instance()) {
        SetActive(model->feverOnboardPanel, false);
        model->feverCount += 1;
    }
    StartRoutine(FeverSequence());
}

engine::Routine TurnManager::FeverSequence() {
    // Held through the whole wait so that Update cannot begin the attack phase meanwhile, even
    // with no turns left.
    isFeverStarting = true;
    // Blocks nest by count, so this one needs the matching release after the wait.
    if (BattleModel* model = BattleModel::Instance()) model->BlockInput(true);
    if (Links.StartFeverMusic) Links.StartFeverMusic();
    co_await engine::WaitSeconds{kFeverStartBlock};
    // Looked up afresh, since the model may have gone during the wait.
    BattleModel* model = BattleModel::Instance();
    if (model) model->BlockInput(false);
    currentTurn = Turn::Fever;
    // With no model the time is 0, and the next frame that takes any time ends the fever.
    turnTime = model ? model->GameConstants.FeverTime : 0.0f;
    isFeverStarting = false;
}

}  // namespace game
