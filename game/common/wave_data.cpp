#include "game/common/wave_data.h"

#include "game/common/saturating.h"

namespace game {

int WaveData::TotalHp() const {
    int64_t sum = 0;
    for (const auto& m : Monsters) sum += int64_t(m.Count) * m.MaxHpBasic;
    // The product in float, as the battle's own monsters take it, and back to int at the limit.
    return SaturatedInt(HpMultiplier * float(SaturatedInt(sum)));
}

int WaveData::MonsterCount() const {
    int64_t n = 0;
    for (const auto& m : Monsters) n += m.Count;
    return SaturatedInt(n);
}

}  // namespace game
