// The stored clear record of one stage: the best remaining hit points over all clears and the perk
// levels of the last clear.
#pragma once

namespace game {

struct StageClearInfo {
    int HpPercent = 0;
    int BlueLevel = 0;
    int PurpleLevel = 0;
    int YellowLevel = 0;
    int GreenLevel = 0;

    bool operator==(const StageClearInfo&) const = default;
};

}  // namespace game
