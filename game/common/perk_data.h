// The authored record of one perk (data/perks.json). Records refer to each other by Id; the loader
// resolves Prerequisites into a pointer into the same table.
#pragma once

#include <string>
#include <vector>

#include "game/common/cell_color.h"
#include "game/common/perk_effect_data.h"

namespace game {

struct PerkData {
    std::string Id;     // unique within the table
    std::string Image;  // icon sprite of the choice item
    CellColor Color = CellColor::Normal;
    int NeedLevel = 0;                        // perks of Color already gained before this one can be offered
    int ObtainableCount = 1;                  // times it can be gained in one battle
    const PerkData* Prerequisites = nullptr;  // must have been gained at least once; may be empty
    std::string DescriptionEn;
    std::string DescriptionKr;            // authored, never shown
    std::vector<PerkEffectData> Effects;  // applied in order when the perk is gained
};

}  // namespace game
