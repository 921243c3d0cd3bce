#include "game/common/stage_cell_type.h"

namespace game {

std::optional<stageCellType> ParseStageCellFlag(std::string_view name) {
    if (name == "heart") return stageCellType::heart;
    if (name == "blue") return stageCellType::blue;
    if (name == "purple") return stageCellType::purple;
    if (name == "yellow") return stageCellType::yellow;
    if (name == "green") return stageCellType::green;
    return std::nullopt;
}

}  // namespace game
