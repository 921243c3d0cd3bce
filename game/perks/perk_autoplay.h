// The built-in player's perk pick: a colour's unlock first, then more of a colour line it has
// already opened (the line furthest along first), then whatever the first slot offers.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/common/cell_color.h"
#include "game/common/perk_data.h"

namespace game {

// The slot to pick among the offered perks, given each colour's perk level; -1 when none is offered.
int ChooseAutoplayPerkSlot(const std::vector<const PerkData*>& offered,
                           const std::function<int(CellColor)>& levelOf);

struct AutoplayPerkClick {
    int Slot = -1;
    const PerkData* Perk = nullptr;
    engine::Rect ScreenRect{};  // where to press and release (pixels, y down)
    bool Ready = false;         // the panel takes presses now
};

// The click the built-in player makes on the open choice of the scene's PerkManager; nothing while
// no choice is open.
std::optional<AutoplayPerkClick> ChooseAutoplayPerkClick();

// The perks the open choice offers; 0 while no choice is open.
int OpenAutoplayPerkChoiceSize();
// The click on one slot of the open choice, whichever perk it holds; nothing while no choice is open
// or when the slot is not offered.
std::optional<AutoplayPerkClick> AutoplayPerkClickOn(int slot);

}  // namespace game
