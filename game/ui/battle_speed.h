// The battle's speed switch in the HUD: at x2 game time runs twice as fast while the attacks fly and
// the monsters walk, never while the player chooses a chain. The choice is a setting, kept in the
// store for the next battle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "game/common/turn.h"

namespace engine {
class Object;
}

namespace game {

class BattleSpeed : public engine::Component {
  public:
    static constexpr const char* kNormalText = "x1";
    static constexpr const char* kFastText = "x2";

    engine::Weak<engine::ui::Label> caption;

    // The time scale of a phase at a speed (1 or 2).
    static float ScaleFor(Turn phase, int speed);
    // Switches between x1 and x2 and remembers it.
    void Toggle();

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowSpeed();
};

namespace hud {
// The switch in the top strip's right column, clear of the battle area; returns its component.
BattleSpeed& AddBattleSpeedSwitch(engine::Object& layer);
}  // namespace hud

}  // namespace game
