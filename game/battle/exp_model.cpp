#include "game/battle/exp_model.h"

#include <cstddef>

namespace game {

ExpModel::ExpModel(const GameConstants& constants) : constants(constants) {}

void ExpModel::GetExp(int gained) {
    exp += gained;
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
