/*
 * Works out a row's full extent, which the layout base gives the content.
 */
#include "lib/ui/reusable_horizontal_layout.h"

#include <algorithm>

namespace Nadir::Lib::UI::Common {

engine::Vec2 HorizontalGeometry::Total(engine::Vec2 itemSize, float space,
                                       const engine::ui::RectOffset& padding, int count) {
    // Gaps lie only between entries: three 100-wide items with space 10 take 320 plus padding.
    return {itemSize.x * float(count) + padding.left + padding.right + space * float(std::max(count - 1, 0)),
            itemSize.y + padding.top + padding.bottom};
}

}  // namespace Nadir::Lib::UI::Common
