/*
 * Passes each event on to the chatter, the character or both, and keeps no state of its own. The
 * receivers are looked up through their weak handles at every call, so one that is gone is skipped
 * without keeping the event from the other.
 */
#include "game/presentation/trigger_machine.h"

#include "game/presentation/chat_manager.h"
#include "game/presentation/player_animator.h"

namespace game {

// Inside the class the bare name PlayerAnimator means the field, which hides the type of the same
// name, so the type is written with game:: in front. ChatManager works the same way.
game::PlayerAnimator* TriggerMachine::Character() const { return PlayerAnimator.Get(); }
game::ChatManager* TriggerMachine::Chatter() const { return ChatManager.Get(); }

void TriggerMachine::Attacked() {
    if (auto* chat = Chatter()) chat->Attacked();
    if (auto* c = Character()) c->Attacked();
}

void TriggerMachine::CellBreak(int count) {
    if (auto* chat = Chatter()) chat->CellBreak(count);
}

// A chain of 4 cells reaches the chatter once through CellBreak, but the character 4 times through
// here, each time with a count of 4.
void TriggerMachine::CellBreakSingle(int count) {
    if (auto* c = Character()) c->CellBreak(count);
}

void TriggerMachine::BombExplode(int count) {
    if (auto* chat = Chatter()) chat->BombExplode(count);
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
