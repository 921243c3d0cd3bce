// One entry of a wave: a monster template and how many of it.
#pragma once

#include <string>

namespace game {

struct WaveMonsterData {
    std::string MonsterPrefab;  // template id, checked against the monster template list at load
    int Count = 0;
    // The template's hit points before the wave's multiplier, filled by the loader from the
    // template list so that totals can be computed without the templates being built.
    int MaxHpBasic = 0;
};

}  // namespace game
