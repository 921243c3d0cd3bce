// One attack colour's perk tooltip in the battle HUD: a locked text and an unlocked text, each in
// its own parent object, which is what is shown or hidden.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "game/perks/perk_state.h"

namespace game {

class UIPerkTooltip : public engine::Component {
  public:
    void SetLabels(engine::Weak<engine::ui::Label> locked, engine::Weak<engine::ui::Label> unlocked) {
        lockedText = std::move(locked);
        unlockedText = std::move(unlocked);
    }

    void SetTooltip(PerkState perkState, const std::string& tooltipText);

  private:
    engine::Weak<engine::ui::Label> lockedText;
    engine::Weak<engine::ui::Label> unlockedText;
};

}  // namespace game
