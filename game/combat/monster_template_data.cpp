/*
 * Finds a monster record by exact Id in list order, so the first of duplicates wins; no match
 * gives null.
 */
#include "game/combat/monster_template_data.h"

#include <algorithm>

namespace game {

const MonsterTemplateData* MonsterData::FindTemplate(const std::string& id) const {
    auto it = std::find_if(Templates.begin(), Templates.end(),
                           [&](const MonsterTemplateData& t) { return t.Id == id; });
    return it == Templates.end() ? nullptr : &*it;
}

}  // namespace game
