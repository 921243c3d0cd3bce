// Experience and level within one battle. Nothing of it is stored: every battle starts a fresh one
// at level 0. No event is raised on a level-up; the perk choice compares its own count with Level.
#pragma once

#include <vector>

#include "game/common/game_constants.h"

namespace game {

class ExpModel {
  public:
    explicit ExpModel(const GameConstants& constants);

    // Adds experience and rises as many levels as it pays for; the surplus counts toward the next.
    void GetExp(int exp);

    int Level() const { return level; }
    int Exp() const { return exp; }
    // Experience needed for the next level; 1 once the cost table is exhausted, so the bar's
    // Exp / MaxExp never divides by zero.
    int MaxExp() const;

  private:
    const std::vector<int>& ExpTable() const { return constants.ExpForLevel; }

    GameConstants constants;  // a copy: the model must not depend on the asset's lifetime
    int level = 0;
    int exp = 0;
};

}  // namespace game
