/*
 * Looks up authored records by exact, case-sensitive Id, scanning in table order and returning a
 * pointer into GameData's own vectors.
 */
#include "game/common/game_data.h"

namespace game {

const MonsterTemplateInfo* GameData::FindMonsterTemplate(const std::string& id) const {
    for (const auto& t : MonsterTemplates)
        if (t.Id == id) return &t;
    return nullptr;
}

const PerkData* GameData::FindPerk(const std::string& id) const {
    for (const auto& p : PerkTable)
        if (p.Id == id) return &p;
    return nullptr;
}

}  // namespace game
