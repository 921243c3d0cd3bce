// One candidate slot of the perk choice panel: the perk's icon and description. Its button's click
// picks the perk; press and release drive the slot's "Selected" animation, which runs on real time
// because the choice stops game time.
#pragma once

#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "game/common/perk_data.h"

namespace game {

class PerkSelectItemUI : public engine::Component {
  public:
    static constexpr const char* kSelectedParameter = "Selected";

    engine::Weak<engine::ui::Image> Image;
    engine::Weak<engine::ui::Label> Text;
    // Optional: names the perk's colour line, in that colour.
    engine::Weak<engine::ui::Label> Caption;
    // Set by the panel when it is created.
    std::function<void(const game::PerkData*)> OnSelect;

    const game::PerkData* PerkData() const { return perkData; }

    void Init(const game::PerkData* perk);
    // Bound to the slot's button: click, press and release.
    void OnClick();
    void OnPress();
    void OnDepress();
    // Presses that begin before this unscaled time neither animate nor pick, whenever they end.
    void IgnorePressesUntil(double unscaledTime) { ignoreUntil = unscaledTime; }

  private:
    const game::PerkData* perkData = nullptr;
    engine::Weak<engine::Animator> animator;
    double ignoreUntil = 0.0;
    bool pressIgnored = false;  // the press now down began inside the guard
};

}  // namespace game
