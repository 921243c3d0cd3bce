/*
 * Shows one colour's level through two weakly held widgets, which must be set before Awake checks
 * them.
 */
#include "game/lobby/ui_stage_color_level_item.h"

#include <stdexcept>
#include <string>

#include "engine/core/object.h"

namespace game {

void UIStageColorLevelItem::Awake() {
    const std::string who = engine::DescribeComponent(*this);
    if (!onOffUsed) throw std::runtime_error(who + ": no on/off widget (onOffUsed)");
    if (!textLevel) throw std::runtime_error(who + ": no level label (textLevel)");
}

void UIStageColorLevelItem::Init(int level) {
    // Level 0 counts as unused, so the symbol goes dark while the label still reads 0.
    if (auto* used = onOffUsed.Get()) used->OnOff(level > 0);
    if (auto* text = textLevel.Get()) text->text = std::to_string(level);
}

}  // namespace game
