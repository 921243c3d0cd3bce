/*
 * Translates battle state and events into the hero animator's parameters. Update refreshes the
 * lasting conditions every frame, while the event methods fire triggers or jump straight to a
 * state. A missing animator, battle model or turn manager is tolerated throughout.
 */
#include "game/presentation/player_animator.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"

namespace game {

// The speed changes only for stacks of 14 to 26: 10 gives 1.5, raised to 2; 20 gives 3; 27 gives
// 4.05, cut to 4.
float PlayerAnimator::AttackSpeed(int basicAttackStack) {
    return std::clamp(float(basicAttackStack) * 0.15f, 2.0f, 4.0f);
}

bool PlayerAnimator::isPlayerTurn() const {
    const TurnManager* turns = TurnManager::Instance();
    if (!turns) return false;
    const Turn t = turns->CurrentTurn();
    return t == Turn::Fever || t == Turn::PlayerAttack;
}

bool PlayerAnimator::canAttack() const {
    const BattleModel* model = BattleModel::Instance();
    return model && model->basicAttackStack > 0 && isPlayerTurn();
}

bool PlayerAnimator::isPlayerHPLow() const {
    const BattleModel* model = BattleModel::Instance();
    return model && HpLow(model->playerCurHp(), model->playerMaxHp);
}

void PlayerAnimator::Update() {
    // Made once: the names are looked up every frame, and one of them is too long to live inside a
    // string without the heap.
    static const std::string canAttackName(kCanAttackBool), attackedName(kAttackedBool), hpLowName(kHpLowBool),
        speedName(kAttackSpeedFloat);
    // Counted down before the animator check, so the time runs out even with no hero to show it.
    // It may go far below zero, since only its sign is read.
    attacked -= GetEngine().GetTime().deltaTime;
    engine::Animator* a = Hero();
    if (!a) return;
    a->SetBool(canAttackName, canAttack());
    a->SetBool(attackedName, attacked > 0.0f);
    a->SetBool(hpLowName, isPlayerHPLow());
    const BattleModel* model = BattleModel::Instance();
    a->SetFloat(speedName, AttackSpeed(model ? model->basicAttackStack : 0));
}

// A new hit restarts the countdown instead of adding to it. The bar's state is played from its
// beginning, so quick repeated hits each show a jolt.
void PlayerAnimator::Attacked() {
    attacked = kAttackedSeconds;
    if (engine::Animator* a = Hero()) a->SetTrigger(kAttackedTrigger);
    if (engine::Animator* bar = HPBarAnimator.Get()) bar->Play(kHpBarHurtState, 0, 0.0f);
}

void PlayerAnimator::HPDownTo50Percent() {
    if (engine::Animator* a = Hero()) a->SetTrigger(kHp50PercentTrigger);
}

void PlayerAnimator::CellBreak(int) {
    // Drawn even without an animator, so the random sequence does not depend on the art.
    const int pick = engine::random::Range(1, 4);
    if (engine::Animator* a = Hero()) {
        // The pick is set before the trigger so that the transition the trigger sets off reads
        // this combo's value and not the previous one.
        a->SetFloat(kComboRandFloat, float(pick));
        a->SetTrigger(kComboTrigger);
    }
}

void PlayerAnimator::BombExplode(int) {
    if (engine::Animator* a = Hero()) a->SetTrigger(kBombTrigger);
}

void PlayerAnimator::Win() {
    if (engine::Animator* a = Hero()) a->SetTrigger(kWinTrigger);
}

void PlayerAnimator::Lose() {
    if (engine::Animator* a = Hero()) a->SetTrigger(kLoseTrigger);
}

void PlayerAnimator::FeverStart() {
    if (engine::Animator* a = Hero()) a->SetTrigger(kFeverTrigger);
}

// Plays the state directly from its start instead of setting a trigger, so it does not wait for a
// transition out of the current pose.
void PlayerAnimator::FinalAttack() {
    if (engine::Animator* a = Hero()) a->Play(kAttackFinishState, 0, 0.0f);
}

}  // namespace game
