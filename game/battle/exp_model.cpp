#include "game/battle/exp_model.h"

#include <cstddef>

#include "game/common/saturating.h"

namespace game {

ExpModel::ExpModel(const GameConstants& constants) : constants(constants) {}

void ExpModel::GetExp(int gained) {
    // Past the last level experience only adds up; it stops at the limit rather than wrap.
    exp = SaturatedInt(int64_t(exp) + gained);
    const auto& table = ExpTable();
    while (level < int(table.size()) && exp >= table[std::size_t(level)]) {
        exp -= table[std::size_t(level)];
        ++level;
    }
}

int ExpModel::MaxExp() const {
    const auto& table = ExpTable();
    return level < int(table.size()) ? table[std::size_t(level)] : 1;
}

}  // namespace game
