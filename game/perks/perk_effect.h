// Applies one effect of a gained perk to the battle's buffs. The perk choice calls it for each
// effect of the chosen perk, in order; an error stops the perk's remaining effects.
#pragma once

#include <stdexcept>

#include "game/battle/buff_model.h"
#include "game/common/perk_effect_data.h"

namespace game {

// Throws std::out_of_range for a type that is not defined, and std::invalid_argument for a custom
// damage type that the buffs already hold.
void ApplyPerkEffect(BuffModel& buffs, const PerkEffectData& effect);

}  // namespace game
