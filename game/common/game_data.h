// Everything authored that the game reads at start, as loaded and checked by LoadGameData. Records
// point into one another (stage info into the table, perks to their prerequisites), so a GameData
// is moved, never copied, and lives for the whole run.
#pragma once

#include <string>
#include <vector>

#include "game/common/analytics_config.h"
#include "game/common/battle_tuning.h"
#include "game/common/cell_color.h"
#include "game/common/game_constants.h"
#include "game/common/perk_data.h"
#include "game/common/stage_data.h"
#include "game/common/stage_table.h"

namespace game {

// A monster template as far as stage data needs it: its id and basic hit points (those of the
// template in monsters/monsters.json).
struct MonsterTemplateInfo {
    std::string Id;
    int MaxHpBasic = 0;
};

// A normal-cell template as far as stage data needs it: the colour it spawns.
struct CellTemplateInfo {
    std::string Id;
    CellColor Color = CellColor::Heart;
};

struct GameData {
    GameData() = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
    GameData(GameData&&) = default;
    GameData& operator=(GameData&&) = default;

    game::GameConstants GameConstants;
    game::BattleTuning Battle;
    game::StageTable StageTable;
    StageData TestStage;
    std::vector<PerkData> PerkTable;
    std::vector<MonsterTemplateInfo> MonsterTemplates;
    std::vector<CellTemplateInfo> CellTemplates;
    AnalyticsConfig Analytics;

    const MonsterTemplateInfo* FindMonsterTemplate(const std::string& id) const;
    const PerkData* FindPerk(const std::string& id) const;
};

}  // namespace game
