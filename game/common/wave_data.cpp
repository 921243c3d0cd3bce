#include "game/common/wave_data.h"

namespace game {

int WaveData::TotalHp() const {
    int sum = 0;
    for (const auto& m : Monsters) sum += m.Count * m.MaxHpBasic;
    return int(HpMultiplier * float(sum));
}

int WaveData::MonsterCount() const {
    int n = 0;
    for (const auto& m : Monsters) n += m.Count;
    return n;
}

}  // namespace game
