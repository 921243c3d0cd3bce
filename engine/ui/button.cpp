/*
 * Turns pointer events into a tint and the press, release and click events. The pointer handlers
 * record whether the pointer is down and inside; CurrentState derives the state from those flags
 * and interactable_, and ApplyTint shows it, so a change to any of them needs an ApplyTint after
 * it. pressSent_ is kept apart: it means onPress has fired and an onRelease is still owed.
 */
#include "engine/ui/button.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Button::Awake() {
    RectTransform::Require(GetObject());
    if (!targetGraphic) targetGraphic = WeakOf(GetComponent<Graphic>());
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    // A button switched off mid-press lets go of it, so the press does not hang on.
    bool sendRelease = pressSent_;
    pointerDown_ = pointerInside_ = pressSent_ = false;
    ApplyTint();
    if (sendRelease) onRelease.Invoke();
}

void Button::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    ApplyTint();
}

// The order matters: Disabled wins over any pointer flag. A press dragged off the button reads
// Normal and turns Pressed again when the pointer returns.
Button::State Button::CurrentState() const {
    if (!interactable_) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (CurrentState()) {
        case State::Normal:
            g->SetTint(colors.normal);
            break;
        case State::Highlighted:
            g->SetTint(colors.highlighted);
            break;
        case State::Pressed:
            g->SetTint(colors.pressed);
            break;
        case State::Disabled:
            g->SetTint(colors.disabled);
            break;
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    ApplyTint();
    if (interactable_) {
        // Set before the call, so a listener that deactivates the button still gets its release
        // from OnDisable.
        pressSent_ = true;
        onPress.Invoke();
    }
}

void Button::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
    if (pressSent_) {
        // Cleared first, so OnDisable cannot send a second release if a listener deactivates the
        // button.
        pressSent_ = false;
        onRelease.Invoke();
    }
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!interactable_ || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Button::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

}  // namespace engine::ui
