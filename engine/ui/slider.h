// A bar showing a value from 0 to 1 by stretching its fill rectangle's anchors. It does not take
// the pointer unless made interactable; then pressing or dragging along it sets the value.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/event.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
  public:
    Weak<RectTransform> fillRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = false;
    Event<float> onValueChanged;  // only when the value really changes

    float Value() const { return value_; }
    // Clamped to 0..1; a value that is not a number reads as 0.
    void SetValue(float value);
    // Re-stretches the fill, for a fill rectangle assigned after the value.
    void UpdateVisuals();

    bool ReceivesUiEvents() const override { return interactable; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnEnable() override { UpdateVisuals(); }

  private:
    void SetFromPointer(const PointerEventData& data);
    float value_ = 0.0f;
};

}  // namespace engine::ui
