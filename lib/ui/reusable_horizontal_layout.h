// A recycling list in one row, left to right: entry i's left edge lies (space + item width) x i to
// the right of the left padding.
#pragma once

#include "lib/ui/reusable_layout.h"

namespace Nadir::Lib::UI::Common {

// The row's geometry, shared by every instantiation.
struct HorizontalGeometry {
    static engine::Vec2 LeftTop(engine::Vec2 itemSize, float space, const engine::ui::RectOffset& padding,
                                int index) {
        return {(space + itemSize.x) * float(index) + padding.left, -padding.top};
    }
    static engine::Vec2 Total(engine::Vec2 itemSize, float space, const engine::ui::RectOffset& padding,
                              int count);
};

template <class TObj, class TData>
class ReusableHorizontalLayout : public ReusableLayout<TObj, TData> {
  public:
    void SetSpace(float value) { space = value; }
    void SetPadding(engine::ui::RectOffset value) { padding = value; }
    float Space() const { return space; }
    // The distance from one entry's left edge to the next one's.
    float ElementInterval() const { return space + this->size.x; }

  protected:
    engine::Vec2 LeftTopPosition(int index) const override {
        return HorizontalGeometry::LeftTop(this->size, space, padding, index);
    }
    engine::Rect RectForIndex(int index) const override {
        return ReusableLayout<>::RectAt(LeftTopPosition(index), this->size);
    }
    engine::Vec2 TotalSize(int count) override {
        return HorizontalGeometry::Total(this->size, space, padding, count);
    }

  private:
    float space = 0.0f;
    engine::ui::RectOffset padding{};
};

}  // namespace Nadir::Lib::UI::Common
