/*
 * Works out a column's full extent, which the layout base gives the content.
 */
#include "lib/ui/reusable_vertical_layout.h"

#include <algorithm>

namespace Nadir::Lib::UI::Common {

engine::Vec2 VerticalGeometry::Total(engine::Vec2 itemSize, float space,
                                     const engine::ui::RectOffset& padding, int count) {
    // Gaps lie only between entries: three 50-high items with space 10 take 170 plus padding.
    return {itemSize.x + padding.left + padding.right,
            itemSize.y * float(count) + padding.top + padding.bottom + space * float(std::max(count - 1, 0))};
}

}  // namespace Nadir::Lib::UI::Common
