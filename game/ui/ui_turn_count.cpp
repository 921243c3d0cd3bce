#include "game/ui/ui_turn_count.h"

#include <string>

#include "engine/core/object.h"
#include "game/battle/turn_manager.h"

namespace game {

void UITurnCount::Awake() {
    instance = this;
    anim = engine::WeakOf(GetObject().GetComponent<engine::Animator>());
}

void UITurnCount::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UITurnCount::Show(TurnCountType type, int touches) {
    const size_t i = size_t(type);
    if (auto* image = turnCountImage.Get(); image && i < turnCountSprites.size())
        image->sprite = turnCountSprites[i];
    if (auto* caption = turnCountText.Get(); caption && i < turnCountCaptions.size())
        caption->text = turnCountCaptions[i];
    if (auto* number = turnCountNumber.Get()) {
        if (type != TurnCountType::Player_Many)
            number->text.clear();
        else
            number->text = std::to_string(touches);
    }
}

void UITurnCount::Restart(const char* state) {
    if (auto* a = anim.Get()) a->Play(state, 0, 0.0f);
}

void UITurnCount::Update() {
    const TurnManager* turns = TurnManager::Instance();
    if (turns) {
        switch (turns->CurrentTurn()) {
            case Turn::Fever:
                currentTurn = TurnCountType::Player_Fever;
                currentTouches = 0;
                Show(TurnCountType::Player_Fever);
                // Asked every frame of the phase; a state already playing goes on undisturbed.
                if (auto* a = anim.Get()) a->Play(kFever);
                break;
            case Turn::Enemy:
                Show(TurnCountType::Enemy);
                if (beforeTurn != TurnCountType::Enemy) Restart(kBump);
                currentTurn = TurnCountType::Enemy;
                currentTouches = 0;
                break;
            case Turn::PlayerAttack:
                Show(TurnCountType::Player_0);
                if (beforeTurn != TurnCountType::Player_0) Restart(kAttack);
                currentTurn = TurnCountType::Player_0;
                currentTouches = 0;
                break;
            case Turn::Player:
            case Turn::Delay:
                break;
        }
    }
    beforeTurn = currentTurn;
    beforeTouches = currentTouches;
}

void UITurnCount::ChangeTurnCountImage(int turnCount) {
    if (turnCount < 1) return;
    TurnCountType type;
    switch (turnCount) {
        case 3:
            type = TurnCountType::Player_3;
            break;
        case 2:
            type = TurnCountType::Player_2;
            break;
        case 1:
            type = TurnCountType::Player_1;
            break;
        default:
            type = TurnCountType::Player_Many;
            break;
    }
    Show(type, turnCount);
    currentTurn = type;
    currentTouches = turnCount;
    // While the first player turn waits for the stage banner the turn cycle repeats this call every
    // frame; each repeat restarts the bump at its first frame, where it has not grown yet, so it
    // plays once, when the turn really begins.
    if (beforeTurn != type || beforeTouches != turnCount) Restart(kBumpSmall);
}

}  // namespace game
