// Drives the hero's animator from the battle: each frame it tells it whether the hero is attacking
// (and how fast, from the size of the basic-attack stack), whether it was hit in the last three
// seconds and whether its hit points are low; the battle's moments (a hit, a combo, a bomb, the
// fever, the final shot, the end) set its triggers. A hit also shakes the hit-point bar.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class TurnManager;

class PlayerAnimator : public engine::Component {
  public:
    // The names the hero's animator and the hit-point bar's animator are authored with.
    static constexpr const char* kAttackedTrigger = "Attacked";
    static constexpr const char* kHp50PercentTrigger = "HP50P";
    static constexpr const char* kComboTrigger = "Combo";
    static constexpr const char* kBombTrigger = "BombExplosion";
    static constexpr const char* kWinTrigger = "Win";
    static constexpr const char* kLoseTrigger = "Lose";
    static constexpr const char* kFeverTrigger = "Fever";
    static constexpr const char* kCanAttackBool = "CanAttack";
    // True for three seconds after each hit. One animator cannot hold a trigger and a boolean by the
    // same name, and the hit's trigger is "Attacked".
    static constexpr const char* kAttackedBool = "AttackedRecently";
    static constexpr const char* kHpLowBool = "HPLow";
    static constexpr const char* kAttackSpeedFloat = "Aspd";
    static constexpr const char* kComboRandFloat = "ComboRand";
    static constexpr const char* kAttackFinishState = "Attack_Finish";
    static constexpr const char* kHpBarHurtState = "Hurt";

    // Seconds the hero counts as just hit.
    static constexpr float kAttackedSeconds = 3.0f;

    engine::Weak<engine::Animator> animator;
    engine::Weak<engine::Animator> HPBarAnimator;
    // Kept for the scene's wiring; the turn is read from TurnManager::Instance().
    engine::Weak<TurnManager> turnManager;

    void Attacked();
    void HPDownTo50Percent();
    // Picks one of the three combo moves at random; count is not used.
    void CellBreak(int count);
    void BombExplode(int count);
    void Win();
    void Lose();
    void FeverStart();
    // Cuts to the final attack at once, whatever the hero is doing.
    void FinalAttack();

    bool isPlayerTurn() const;
    bool canAttack() const;
    bool isAttacked() const { return attacked > 0.0f; }
    bool isPlayerHPLow() const;

    // "Aspd": a stack of 0 to 13 attacks at 2, a stack of 15 at 2.25, from 27 on at 4.
    static float AttackSpeed(int basicAttackStack);
    // "HPLow": at or under half the maximum, halved as a whole number (50 of 101 is low).
    static bool HpLow(int curHp, int maxHp) { return curHp <= maxHp / 2; }

  protected:
    void Update() override;

  private:
    engine::Animator* Hero() const { return animator.Get(); }

    float attacked = 0.0f;
};

}  // namespace game
