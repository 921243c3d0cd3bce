// What a colour's perk tooltip tells the player. The values are fixed.
#pragma once

namespace game {

enum class PerkState {
    StageLocked = 0,  // the colour's perks are not offered on this stage yet
    Locked = 1,       // offered, none gained yet
    Unlocked = 2,     // at least one gained
};

}  // namespace game
