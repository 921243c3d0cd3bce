#include "game/presentation/trigger_machine.h"

#include "game/presentation/player_animator.h"

namespace game {

game::PlayerAnimator* TriggerMachine::Character() const { return PlayerAnimator.Get(); }

void TriggerMachine::Attacked() {
    // The chatter hears it too.
    if (auto* c = Character()) c->Attacked();
}

void TriggerMachine::CellBreak(int count) {
    // The chatter alone hears it.
    (void)count;
}

void TriggerMachine::CellBreakSingle(int count) {
    if (auto* c = Character()) c->CellBreak(count);
}

void TriggerMachine::BombExplode(int count) {
    // The chatter hears it too.
    if (auto* c = Character()) c->BombExplode(count);
}

void TriggerMachine::HPDownTo50Percent() {
    if (auto* c = Character()) c->HPDownTo50Percent();
}

void TriggerMachine::FeverStart() {
    if (auto* c = Character()) c->FeverStart();
}

void TriggerMachine::FinalAttack() {
    if (auto* c = Character()) c->FinalAttack();
}

void TriggerMachine::Win() {
    if (auto* c = Character()) c->Win();
}

void TriggerMachine::Lose() {
    if (auto* c = Character()) c->Lose();
}

}  // namespace game
