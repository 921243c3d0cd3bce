/*
 * Turns a pointer position into a value and the value into the fill's anchors along one axis. Both
 * pointer handlers go through SetFromPointer to SetValue, which limits the value, stretches the
 * fill and then notifies listeners.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/object.h"

namespace engine::ui {

void Slider::Awake() {
    RectTransform::Require(GetObject());
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    // NaN is unequal even to itself, so a stored one would defeat the test for change below.
    float v = std::isnan(value) ? 0.0f : Clamp01(value);
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    // Stored before the event, so a listener that calls SetValue with the same value does not set
    // it off again.
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    RectTransform* fill = fillRect.Get();
    if (!fill) return;
    switch (direction) {
        case SliderDirection::LeftToRight:
            fill->anchorMin.x = 0.0f;
            fill->anchorMax.x = value_;
            break;
        case SliderDirection::RightToLeft:
            // At 0.25 the fill spans 0.75 to 1. The anchors of the other axis are left alone.
            fill->anchorMin.x = 1.0f - value_;
            fill->anchorMax.x = 1.0f;
            break;
        case SliderDirection::BottomToTop:
            fill->anchorMin.y = 0.0f;
            fill->anchorMax.y = value_;
            break;
        case SliderDirection::TopToBottom:
            fill->anchorMin.y = 1.0f - value_;
            fill->anchorMax.y = 1.0f;
            break;
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    Rect r = rect->WorldRect();
    Vec2 p = data.WorldPosition();
    float t = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = r.w > 0 ? (p.x - r.x) / r.w : 0.0f;
            break;
        case SliderDirection::RightToLeft:
            t = r.w > 0 ? (r.x + r.w - p.x) / r.w : 0.0f;
            break;
        case SliderDirection::BottomToTop:
            t = r.h > 0 ? (p.y - r.y) / r.h : 0.0f;
            break;
        case SliderDirection::TopToBottom:
            t = r.h > 0 ? (r.y + r.h - p.y) / r.h : 0.0f;
            break;
    }
    // A pointer past the end is limited here: on a bar from 100 to 300, x = 350 gives 1.25 and so
    // 1.
    SetValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetFromPointer(data);
}
void Slider::OnDrag(const PointerEventData& data) {
    SetFromPointer(data);
}

}  // namespace engine::ui
