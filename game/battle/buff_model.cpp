/*
 * Holds the perk modifiers per colour and derives the values readers ask for; unlocking also calls
 * the board's callback so that live cells change their look.
 */
#include "game/battle/buff_model.h"

namespace game {

BuffModel::BuffModel(CellUpgrader upgradeLiveCells) : upgradeLiveCells(std::move(upgradeLiveCells)) {
    // The zero entries let GetAttackMultiplier use at(), which throws on a missing key.
    for (CellColor c : kAllCellColors)
        for (ColorTable* table :
             {&CellProbability, &AttackPercent, &ShootCount, &RequiredGaugePercent, &ScalePercent,
              &ChainCount, &BulletSpeedPercent, &PenetrationCount, &BulletDistancePercent})
            (*table)[c] = 0;
}

// A stored 25 gives 1.25, and an untouched 0 gives 1.
float BuffModel::GetAttackMultiplier(CellColor color) const {
    return float(AttackPercent.at(color)) / 100.0f + 1.0f;
}

int BuffModel::GetCustomBuffValue(PerkEffectType type) const {
    auto it = CustomTypes.find(type);
    return it != CustomTypes.end() ? it->second : 0;
}

void BuffModel::AddCellProbability(CellColor color, int value) {
    CellProbability[color] += value;
    ProbabilityDirty = true;
}

void BuffModel::Unlock(CellColor color) {
    ColorUnlocked.insert(color);
    // Normal cells have no upgraded look.
    if (color != CellColor::Normal && upgradeLiveCells) upgradeLiveCells(color);
}

void BuffModel::HealUnlock() {
    // ColorUnlocked is left alone, so this call does not make IsUnlocked report Heart.
    healUnlocked = true;
    if (upgradeLiveCells) upgradeLiveCells(CellColor::Heart);
}

}  // namespace game
