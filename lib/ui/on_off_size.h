// Sets a rectangle's size to sizeOn or sizeOff (with its current anchors).
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "lib/ui/on_off_base.h"

namespace Nadir::Lib::UI::Common {

class OnOffSize : public OnOffBase {
  public:
    void OnOff(bool isOn) override;
    // Authoring default: the rectangle of the same object, whose current size becomes both sizes.
    void Reset();

    engine::ui::RectTransform* Rect() const { return rect.Get(); }
    void SetRect(engine::ui::RectTransform* value) { rect = engine::WeakOf(value); }
    engine::Vec2 SizeOn() const { return sizeOn; }
    engine::Vec2 SizeOff() const { return sizeOff; }
    void SetSizeOn(engine::Vec2 value) { sizeOn = value; }
    void SetSizeOff(engine::Vec2 value) { sizeOff = value; }

  private:
    engine::Weak<engine::ui::RectTransform> rect;
    engine::Vec2 sizeOn{};
    engine::Vec2 sizeOff{};
};

}  // namespace Nadir::Lib::UI::Common
