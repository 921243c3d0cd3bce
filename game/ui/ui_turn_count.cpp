#include "game/ui/ui_turn_count.h"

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

void UITurnCount::Show(TurnCountType type) {
    const size_t i = size_t(type);
    if (auto* image = turnCountImage.Get(); image && i < turnCountSprites.size())
        image->sprite = turnCountSprites[i];
    if (auto* caption = turnCountText.Get(); caption && i < turnCountCaptions.size())
        caption->text = turnCountCaptions[i];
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
                Show(TurnCountType::Player_Fever);
                // Asked every frame of the phase; a state already playing goes on undisturbed.
                if (auto* a = anim.Get()) a->Play(kFever);
                break;
            case Turn::Enemy:
                Show(TurnCountType::Enemy);
                if (beforeTurn != TurnCountType::Enemy) Restart(kBump);
                currentTurn = TurnCountType::Enemy;
                break;
            case Turn::PlayerAttack:
                Show(TurnCountType::Player_0);
                if (beforeTurn != TurnCountType::Player_0) Restart(kAttack);
                currentTurn = TurnCountType::Player_0;
                break;
            case Turn::Player:
            case Turn::Delay:
                break;
        }
    }
    beforeTurn = currentTurn;
}

void UITurnCount::ChangeTurnCountImage(int turnCount) {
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
            return;
    }
    currentTurn = type;
    Show(type);
    // While the first player turn waits for the stage banner the turn cycle repeats this call every
    // frame; each repeat restarts the bump at its first frame, where it has not grown yet, so it
    // plays once, when the turn really begins.
    if (beforeTurn != type) Restart(kBumpSmall);
}

}  // namespace game
