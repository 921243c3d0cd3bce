// Every modifier the perks have granted in one battle. Written only by the perk choice (through
// ApplyPerkEffect); read by the spawner, projectiles, attacks and HUD at the moment they need a
// value, so a perk gained mid-battle takes effect with the next use.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "game/common/cell_color.h"
#include "game/common/perk_effect_type.h"

namespace game {

class BuffModel {
  public:
    using ColorTable = std::map<CellColor, int>;
    // Gives the live cells of a colour their upgraded look; the board supplies it.
    using CellUpgrader = std::function<void(CellColor)>;

    explicit BuffModel(CellUpgrader upgradeLiveCells = {});

    // Every per-colour table holds an entry for each of the six colours from construction on.
    ColorTable CellProbability;
    ColorTable AttackPercent;
    ColorTable ShootCount;
    ColorTable RequiredGaugePercent;
    ColorTable ScalePercent;
    ColorTable ChainCount;
    ColorTable BulletSpeedPercent;
    ColorTable PenetrationCount;
    ColorTable BulletDistancePercent;
    std::set<CellColor> ColorUnlocked;
    std::set<PerkEffectType> EffectUnlocked;
    std::map<PerkEffectType, int> CustomTypes;
    int HealAmountPercent = 0;
    bool ProbabilityDirty = true;  // so the spawner computes its weights once at battle start

    bool HealUnlocked() const { return healUnlocked; }

    // AttackPercent[color] / 100 + 1 in single precision.
    float GetAttackMultiplier(CellColor color) const;
    int GetCustomBuffValue(PerkEffectType type) const;

    void AddCellProbability(CellColor color, int value);
    void Unlock(CellColor color);
    void HealUnlock();
    bool IsUnlocked(CellColor color) const { return ColorUnlocked.count(color) > 0; }

  private:
    bool healUnlocked = false;
    CellUpgrader upgradeLiveCells;
};

}  // namespace game
