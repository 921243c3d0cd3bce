// A pressable button. onPress and onRelease pair up around each press that began while the button
// was interactable (the release comes even if it stopped being interactable meanwhile, and at once
// if the button is deactivated mid-press, so whatever a press turned on is turned off); onClick fires when
// the press ends over the button without a drag, only while it is interactable. The target graphic (by
// default the first graphic of the same object) is tinted by the button's state; its own colour is left
// alone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/core/event.h"

namespace engine::ui {

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.95f, 0.95f, 0.95f, 1.0f};  // a mouse over it
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Weak<Graphic> targetGraphic;
    ColorBlock colors;
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    State CurrentState() const;
    bool IsPressed() const { return CurrentState() == State::Pressed; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ApplyTint();

    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool pressSent_ = false;
};

}  // namespace engine::ui
