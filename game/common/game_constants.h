// The battle's global constants, authored in data/game_constants.json.
#pragma once

#include <vector>

namespace game {

struct GameConstants {
    // Entry i is the experience needed to rise from level i to level i + 1; the length is the
    // highest reachable level.
    std::vector<int> ExpForLevel;
    // Hit points healed per count of a heart cell, before the heal buff.
    int PlayerHealBasic = 0;
    // Length of the fever phase in seconds; also the full scale of the fever time bar.
    float FeverTime = 0.0f;
};

}  // namespace game
