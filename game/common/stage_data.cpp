#include "game/common/stage_data.h"
#include "game/common/saturating.h"

#include <cstdint>

#include "engine/core/log.h"

namespace game {

int StageData::TotalMonsterCount() const {
    int n = 0;
    for (const auto& w : Waves) n += w.MonsterCount();
    return n;
}

int StageData::TotalExp() const {
    int64_t n = 0;
    for (const auto& w : Waves) n += w.TotalExp;
    return SaturatedInt(n);
}

std::vector<int> StageData::LevelHpTotals() const {
    constexpr int kLevels = 15;
    std::vector<int> results;
    int64_t carriedExp = 0, carriedHp = 0;
    for (const auto& wave : Waves) {
        int64_t hp = wave.TotalHp(), exp = wave.TotalExp;
        int64_t c = carriedHp, d = carriedExp;
        while (int(results.size()) < kLevels) {
            const int64_t cost = 100 * int64_t(results.size() + 1);
            if (exp + d < cost) break;
            const int64_t g = exp == 0 ? 0 : hp * (cost - d) / exp;
            results.push_back(int(c + g));
            hp -= g;
            exp -= cost - d;
            c = 0;
            d = 0;
        }
        // A wave that paid for no level still owes its hit points and experience to the next one,
        // on top of what earlier waves left.
        carriedHp = c + hp;
        carriedExp = d + exp;
    }
    return results;
}

void StageData::Calculate() const {
    for (int hp : LevelHpTotals()) engine::log::Info("stages", std::to_string(hp));
}

}  // namespace game
