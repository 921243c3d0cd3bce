// A recycling list in rows and columns. Filling rows first, entry i sits in column i mod column of
// row i div column; filling columns first, in row i mod row of column i div row. With middleAlign a
// list shorter than one line is only as wide (or tall) as its entries, so a centred content centres
// them. With flexibleCount the count per line is as many items as fit in the mask, measured again
// whenever the mask's size changes by more than 0.1.
#pragma once

#include <cmath>

#include "lib/ui/reusable_layout.h"

namespace Nadir::Lib::UI::Common {

enum class GridAxis { Horizontal = 0, Vertical = 1 };

// The grid's geometry, shared by every instantiation.
struct GridGeometry {
    engine::Vec2 size{};
    engine::Vec2 space{};
    engine::ui::RectOffset padding{};
    bool middleAlign = false;
    GridAxis startAxis = GridAxis::Horizontal;
    int column = 1;
    int row = 1;

    // Throws "invalid column value : n" or "invalid row value : n" when the count of the running
    // axis is not positive.
    void Validate() const;
    // (column, row) of entry i.
    void Cell(int index, int& c, int& r) const;
    engine::Vec2 LeftTop(int index) const;
    // Columns and rows that n entries take. An empty list still takes one line of the running axis.
    void Counts(int n, int& columns, int& rows) const;
    engine::Vec2 Total(int n) const;
    // As many items per line as fit in a mask of this size (at least one).
    int FittingCount(engine::Vec2 maskSize) const;
};

template <class TObj, class TData>
class ReusableGridLayout : public ReusableLayout<TObj, TData> {
  public:
    void SetSpace(engine::Vec2 value) { space = value; }
    void SetPadding(engine::ui::RectOffset value) { padding = value; }
    void SetMiddleAlign(bool value) { middleAlign = value; }
    void SetStartAxis(GridAxis value) { startAxis = value; }
    void SetColumn(int value) { column = value; }
    void SetRow(int value) { row = value; }
    void SetFlexibleCount(bool value) { flexibleCount = value; }
    int Column() const { return column; }
    int Row() const { return row; }
    // The mask's rectangle (layout units) when the counts were last fitted to it.
    engine::Rect MaskRect() const { return maskRect; }

  protected:
    void Update() override {
        if (!flexibleCount || !this->IsInitialized()) return;
        engine::ui::RectTransform* mask = this->maskRectTm.Get();
        if (!mask) return;
        const engine::Rect now = mask->LocalRect();
        if (std::fabs(now.w - maskRect.w) > 0.1f || std::fabs(now.h - maskRect.h) > 0.1f) this->Resize();
    }
    void Validate() override {
        if (!flexibleCount) Geometry().Validate();  // a fitted count is never below one
    }
    engine::Vec2 LeftTopPosition(int index) const override { return Geometry().LeftTop(index); }
    engine::Rect RectForIndex(int index) const override {
        return ReusableLayout<>::RectAt(LeftTopPosition(index), this->size);
    }
    engine::Vec2 TotalSize(int count) override {
        if (flexibleCount)
            if (engine::ui::RectTransform* mask = this->maskRectTm.Get()) {
                maskRect = mask->LocalRect();
                (startAxis == GridAxis::Horizontal ? column : row) =
                    Geometry().FittingCount({maskRect.w, maskRect.h});
            }
        return Geometry().Total(count);
    }

  private:
    GridGeometry Geometry() const {
        return {this->size, space, padding, middleAlign, startAxis, column, row};
    }

    engine::Vec2 space{};
    engine::ui::RectOffset padding{};
    bool middleAlign = false;
    GridAxis startAxis = GridAxis::Horizontal;
    int column = 1;
    int row = 1;
    bool flexibleCount = false;
    engine::Rect maskRect{};
};

}  // namespace Nadir::Lib::UI::Common
