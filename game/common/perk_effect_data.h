// One effect of a perk, authored inside the perk's record.
#pragma once

#include "game/common/cell_color.h"
#include "game/common/perk_effect_type.h"

namespace game {

struct PerkEffectData {
    PerkEffectType Type = PerkEffectType::None;
    CellColor Color = CellColor::Heart;  // ignored by the types that are not per colour
    int Value = 0;                       // percentage points or a count; ignored by the unlock types
};

}  // namespace game
