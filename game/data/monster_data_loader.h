// Reads and checks the monster data under data/monsters: the monster templates with their boss
// notices and effects (monsters.json), and the battle area with its spawn boxes (battle_area.json).
// The first problem stops it with a DataError naming the file, the JSON pointer and what was
// expected.
#pragma once

#include <string>

#include "game/combat/monster_template_data.h"
#include "game/reading/data_error.h"

namespace game {

struct GameData;

// The monster templates' file, under the data folder. Its MaxHpBasic is the one the stages count.
inline constexpr const char* kMonsterTemplatesFile = "monsters/monsters.json";

// directory: the data folder (the one holding monsters/).
MonsterData LoadMonsterData(const std::string& directory);

// The templates must agree with the stage data: every template id the stages can name
// (GameData.MonsterTemplates) has a full template here. Throws DataError.
void CheckMonsterData(const MonsterData& monsters, const GameData& data, const std::string& directory);

}  // namespace game
