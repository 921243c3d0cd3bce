// The phases of the turn cycle. Other components look at the current one every frame and act in
// the phases that concern them.
#pragma once

#include <string_view>

namespace game {

enum class Turn { Player = 0, PlayerAttack = 1, Enemy = 2, Delay = 3, Fever = 4 };

constexpr std::string_view ToString(Turn t) {
    switch (t) {
        case Turn::Player:
            return "Player";
        case Turn::PlayerAttack:
            return "PlayerAttack";
        case Turn::Enemy:
            return "Enemy";
        case Turn::Delay:
            return "Delay";
        case Turn::Fever:
            return "Fever";
    }
    return "?";
}

}  // namespace game
