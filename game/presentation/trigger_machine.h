// The one place the battle's notable moments arrive (the player hurt, a chain or a bomb going off, the
// end of the battle) and are passed on to whoever reacts to them: the chatter and the character.
// The battle model and the board reach it through TriggerMachine::Instance() from the hooks the
// scene builder fills; the fever start and the final shot reach the character through its
// PlayerAnimator field directly.
#pragma once

#include "engine/core/handle.h"
#include "lib/engine/singleton_behaviour_on_scene.h"

namespace game {

class ChatManager;
class PlayerAnimator;

class TriggerMachine : public TesselLib::Engine::SingletonBehaviourOnScene<TriggerMachine> {
  public:
    engine::Weak<game::ChatManager> ChatManager;
    engine::Weak<game::PlayerAnimator> PlayerAnimator;

    // Each time the player takes damage.
    void Attacked();
    // Once when a chain whose first cell is not a bomb starts to go; count = the chain's length.
    void CellBreak(int count);
    // For each cell destroyed in such a chain; count = the chain's length.
    void CellBreakSingle(int count);
    // Once when a chain whose first cell is a bomb starts to go; count = the chain's length.
    void BombExplode(int count);
    void HPDownTo50Percent();
    void FeverStart();
    void FinalAttack();
    void Win();
    void Lose();

  private:
    // The chatter and the character, which the scene builder gives before the first event; null
    // once they are gone (the scene is being taken down).
    game::PlayerAnimator* Character() const;
    game::ChatManager* Chatter() const;
};

}  // namespace game
