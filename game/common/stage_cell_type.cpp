/*
 * Pairs each colour flag with its lower-case data name in one table, built on the first call and
 * shared afterwards; none has no entry, because it is the absence of flags.
 */
#include "game/common/stage_cell_type.h"

namespace game {

const data::NameTable<stageCellType>& StageCellFlagNames() {
    static const data::NameTable<stageCellType> table("colour flags", {{"heart", stageCellType::heart},
                                                                       {"blue", stageCellType::blue},
                                                                       {"purple", stageCellType::purple},
                                                                       {"yellow", stageCellType::yellow},
                                                                       {"green", stageCellType::green}});
    return table;
}

}  // namespace game
