// The one loader of the authored data under data/. It reads and checks every file before anything
// is used; the first problem stops it with a DataError naming the file, the JSON pointer of the
// place and what was expected.
//
// Files: game_constants.json, battle_scene.json, monster_templates.json, cell_templates.json,
// stage_table.json, test_stage.json, perks.json, analytics.json, and the monster data under monsters/ (its templates
// hold the hit points the stages count).
#pragma once

#include <string>

#include "game/reading/data_error.h"
#include "game/reading/data_root.h"
#include "game/common/game_data.h"
#include "game/combat/monster_template_data.h"

namespace game {

// directory: the data folder. Messages name each file by the path it was opened with.
GameData LoadGameData(const std::string& directory);
// The same, with the monster templates (monsters/, LoadMonsterData) already read by the caller.
GameData LoadGameData(const std::string& directory, const MonsterData& monsters);

}  // namespace game
