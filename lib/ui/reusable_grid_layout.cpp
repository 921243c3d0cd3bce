/*
 * Does the grid's arithmetic, from an entry's index to its cell and offset, and from a count of
 * entries to the total size. LeftTop goes through Cell and Total through Counts, so all four throw
 * on a non-positive count for the running axis. FittingCount works the other way, from a mask size
 * to a count per line, and does not validate.
 */
#include "lib/ui/reusable_grid_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace Nadir::Lib::UI::Common {

void GridGeometry::Validate() const {
    if (startAxis == GridAxis::Vertical && row <= 0)
        throw std::runtime_error(fmt::format("invalid row value : {}", row));
    if (startAxis == GridAxis::Horizontal && column <= 0)
        throw std::runtime_error(fmt::format("invalid column value : {}", column));
}

void GridGeometry::Cell(int index, int& c, int& r) const {
    Validate();  // the counts divide below
    if (startAxis == GridAxis::Horizontal) {
        c = index % column;
        r = index / column;
    } else {
        c = index / row;
        r = index % row;
    }
}

engine::Vec2 GridGeometry::LeftTop(int index) const {
    int c = 0, r = 0;
    Cell(index, c, r);
    // With width 100, gap 10 and left padding 5, column 2 starts at 225. Rows go down as negative
    // y.
    return {(space.x + size.x) * float(c) + padding.left, -((size.y + space.y) * float(r) + padding.top)};
}

void GridGeometry::Counts(int n, int& columns, int& rows) const {
    Validate();
    // Integer division truncates toward zero, so (0 - 1) / k + 1 is one line.
    if (startAxis == GridAxis::Horizontal) {
        columns = middleAlign && n < column ? n : column;
        // Rounds up: 7 entries in 3 columns take 6 / 3 + 1 = 3 rows.
        rows = (n - 1) / column + 1;
    } else {
        rows = middleAlign && n < row ? n : row;
        columns = (n - 1) / row + 1;
    }
}

engine::Vec2 GridGeometry::Total(int n) const {
    int columns = 0, rows = 0;
    Counts(n, columns, rows);
    return {
        size.x * float(columns) + padding.left + padding.right + space.x * float(std::max(columns - 1, 0)),
        size.y * float(rows) + padding.top + padding.bottom + space.y * float(std::max(rows - 1, 0))};
}

int GridGeometry::FittingCount(engine::Vec2 maskSize) const {
    const float fit = startAxis == GridAxis::Horizontal
                          ? (maskSize.x - padding.left - padding.right - size.x) / (size.x + space.x)
                          : (maskSize.y - padding.top - padding.bottom - size.y) / (size.y + space.y);
    if (!std::isfinite(fit)) return 1;  // items and gaps of no size: one per line
    // The first item needs no gap, so it is subtracted above and added back here: a 320 mask with
    // items of 100 and gaps of 10 gives 220 / 110 + 1 = 3. The clamp keeps the conversion to int
    // in range.
    return std::max(1, int(std::floor(std::clamp(fit, -1.0f, 1.0e6f))) + 1);
}

}  // namespace Nadir::Lib::UI::Common
