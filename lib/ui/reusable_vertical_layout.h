// A recycling list in one column, top to bottom: entry i's top edge lies (item height + space) x i
// below the top padding.
#pragma once

#include "lib/ui/reusable_layout.h"

namespace Nadir::Lib::UI::Common {

// The column's geometry, shared by every instantiation.
struct VerticalGeometry {
    static engine::Vec2 LeftTop(engine::Vec2 itemSize, float space, const engine::ui::RectOffset& padding,
                                int index) {
        return {padding.left, -((itemSize.y + space) * float(index) + padding.top)};
    }
    static engine::Vec2 Total(engine::Vec2 itemSize, float space, const engine::ui::RectOffset& padding,
                              int count);
};

template <class TObj, class TData>
class ReusableVerticalLayout : public ReusableLayout<TObj, TData> {
  public:
    void SetSpace(float value) { space = value; }
    void SetPadding(engine::ui::RectOffset value) { padding = value; }
    float Space() const { return space; }

  protected:
    engine::Vec2 LeftTopPosition(int index) const override {
        return VerticalGeometry::LeftTop(this->size, space, padding, index);
    }
    engine::Rect RectForIndex(int index) const override {
        return ReusableLayout<>::RectAt(LeftTopPosition(index), this->size);
    }
    engine::Vec2 TotalSize(int count) override {
        return VerticalGeometry::Total(this->size, space, padding, count);
    }

  private:
    float space = 0.0f;
    engine::ui::RectOffset padding{};
};

}  // namespace Nadir::Lib::UI::Common
