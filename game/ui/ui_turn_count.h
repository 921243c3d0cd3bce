// The turn indicator: the touches left in the player's turn, the attack phase, the enemy phase and
// the fever, each with its own picture (and caption) and a bump of the indicator when it changes.
// A turn may have more touches than there are pictures of them; those counts are written as a
// number over a plain picture.
// The turn cycle and the chain destruction set the touches left through Instance().
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "game/ui/hud_order.h"

namespace game {

class UITurnCount : public engine::Component {
  public:
    // Also the index into the pictures (and captions).
    enum class TurnCountType {
        Player_3 = 0,
        Player_2 = 1,
        Player_1 = 2,
        Player_0 = 3,
        Player_Fever = 4,
        Enemy = 5,
        // More touches left than the pictures above show; the number is written over its picture.
        Player_Many = 6
    };

    // The animator's states.
    static constexpr const char* kFever = "Fever";
    static constexpr const char* kBump = "Bump";
    static constexpr const char* kAttack = "Attack";
    static constexpr const char* kBumpSmall = "Bump_Small";

    // The last indicator created.
    static UITurnCount* Instance() { return instance; }

    std::vector<std::string> turnCountSprites;  // sprite paths, by TurnCountType
    engine::Weak<engine::ui::Image> turnCountImage;
    // A word under the picture for each type, so the phase does not hang on the picture alone.
    std::vector<std::string> turnCountCaptions;
    engine::Weak<engine::ui::Label> turnCountText;
    // The touches left, written over the picture when it has no number of its own.
    engine::Weak<engine::ui::Label> turnCountNumber;

    // Shows the touches left, however many a turn has; 0 or fewer change nothing.
    void ChangeTurnCountImage(int turnCount);

    TurnCountType BeforeTurn() const { return beforeTurn; }
    TurnCountType CurrentTurn() const { return currentTurn; }
    engine::Animator* Anim() const { return anim.Get(); }

    int ExecutionOrder() const override { return kTurnIndicatorOrder; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Show(TurnCountType type, int touches = 0);
    // Starts a state from its beginning.
    void Restart(const char* state);

    static inline UITurnCount* instance = nullptr;
    engine::Weak<engine::Animator> anim;
    TurnCountType beforeTurn = TurnCountType::Player_3;
    TurnCountType currentTurn = TurnCountType::Player_3;
    // Touches under Player_Many differ by number alone, so the bump compares them too.
    int beforeTouches = 3;
    int currentTouches = 3;
};

}  // namespace game
