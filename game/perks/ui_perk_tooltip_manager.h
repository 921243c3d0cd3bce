// Keeps the four attack colours' perk tooltips up to date each frame: whether the colour's perks
// are available on this stage, still needed, or what its unlocked attack does.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/battle/cell_color.h"
#include "game/perks/perk_state.h"
#include "game/perks/ui_perk_tooltip.h"

namespace game {

// Stages numbered below this show every colour as not yet available.
inline constexpr int kFirstPerkTooltipStage = 3;

// The state a colour's tooltip shows: stage numbers (index + 1) below 3 lock every colour; then a
// colour with no perk gained is locked.
PerkState PerkTooltipState(int stageIdx, int colorLevel);
// The tooltip's text for a colour in a state; empty where there is none.
std::string PerkTooltipText(PerkState state, CellColor color);

class UIPerkTooltipManager : public engine::Component {
  public:
    engine::Weak<UIPerkTooltip> BluePerkTooltip;
    engine::Weak<UIPerkTooltip> PurplePerkTooltip;
    engine::Weak<UIPerkTooltip> YellowPerkTooltip;
    engine::Weak<UIPerkTooltip> GreenPerkTooltip;

  protected:
    void Update() override;

  private:
    PerkState bluePerkState = PerkState::StageLocked;
    PerkState purplePerkState = PerkState::StageLocked;
    PerkState yellowPerkState = PerkState::StageLocked;
    PerkState greenPerkState = PerkState::StageLocked;
};

}  // namespace game
