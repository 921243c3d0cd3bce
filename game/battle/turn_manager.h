// The phases of a battle: a short enemy phase first; then the player's touches; when they are spent
// and the board is still, a pause, the attack phase until the basic-attack stack is empty, a pause,
// and the enemy phase again. From the player's phase a full gauge starts a fever (1.2 s with input
// blocked, then the fever phase, then the attack phase). Other components read CurrentTurn every
// frame and act in the phases that concern them.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/battle/battle_links.h"
#include "game/common/turn.h"
#include "lib/engine/singleton_behaviour_on_scene.h"

namespace game {

class TurnManager : public TesselLib::Engine::SingletonBehaviourOnScene<TurnManager> {
  public:
    static constexpr float kFeverStartBlock = 1.2f;  // seconds of blocked input before the fever phase

    Turn CurrentTurn() const { return currentTurn; }
    float EnemyTurnTime = 1.5f;
    int PlayerTurnCount = 3;
    float PlayerAttackPreDelay = 0.5f;
    float PlayerAttackPostDelay = 0.5f;
    // Time left in the enemy or fever phase.
    float TurnTime() const { return turnTime; }
    // Touches left as of the end of the last frame's update; the value other components read.
    int TurnCount = 3;

    engine::Weak<engine::Object> turnCountPanel;  // parent of the phase notices
    std::string turnNotice_YourTurn;
    std::string turnNotice_EnemyTurn;
    std::string feverStart;
    engine::Weak<engine::Object> feverFireVfx;
    engine::Weak<engine::Object> feverCellPanel;
    std::string attackStartVfx;
    TurnLinks Links;

    // One chain released, in whatever phase; chains during a fever drive it below 0.
    void PlayerTouch() { --turnCount; }
    // Starts a fever; the fever button calls it only in the player phase with a full gauge.
    void Fever();

  protected:
    void Start() override;
    void Update() override;

  private:
    enum class Action { AttackTurn, EnemyTurn };
    engine::Routine DelaySequence(float delay, Action action);
    engine::Routine PlayerTurnSequence();
    engine::Routine FeverSequence();
    void AttackTurn();
    void EnemyTurn();

    Turn currentTurn = Turn::Enemy;
    float turnTime = 3.0f;
    int turnCount = 3;
    bool isFirstTurn = true;
    bool isWaitingOnPlayerTurn = false;
    // A fever has been asked for and its blocked start is running: the fever has taken over the
    // player's phase, and the spent touches must not begin the pause before the attack phase, whose
    // action would cut the fever short.
    bool isFeverStarting = false;
};

}  // namespace game
