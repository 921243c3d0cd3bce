/*
 * Pointer events choose which curve plays and reset its clock, and Update turns the curve into a
 * uniform scale on the target. With no curve chosen the scale is written as 1 on every frame, so
 * other code cannot keep a scale of its own on that object.
 */
#include "game/widgets/button_scale.h"

#include "game/sound/sound_effects.h"

#include "engine/core/engine.h"

namespace game {

engine::ui::Button& AddPressScale(const Nadir::Lib::UI::Common::Kit::ButtonParts& parts) {
    engine::Object& root = parts.button->GetObject();
    root.AddComponentWith<ButtonScale>([&](ButtonScale& s) {
        // The face is scaled rather than the root, which carries the button and this component.
        s.scaleObj = parts.face->Handle();
        s.pressDownCurve = ButtonScale::DefaultPressDownCurve();
        s.pressUpCurve = ButtonScale::DefaultPressUpCurve();
    });
    // Every button the game builds clicks when pressed.
    root.AddComponent<UIClickSound>();
    return *parts.button;
}

engine::AnimationCurve ButtonScale::DefaultPressDownCurve() {
    return engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 0.08f, 0.9f);
}

engine::AnimationCurve ButtonScale::DefaultPressUpCurve() {
    // Starts at 0.9, where the press curve ends, overshoots to 1.08, dips to 0.98 and settles at 1
    // after 0.22 seconds.
    return engine::AnimationCurve({{0.0f, 0.9f}, {0.08f, 1.08f}, {0.16f, 0.98f}, {0.22f, 1.0f}});
}

void ButtonScale::Awake() {
    button = engine::WeakOf(GetObject().GetComponent<engine::ui::Button>());
}

bool ButtonScale::Ignored() const {
    const engine::ui::Button* b = button.Get();
    // An object without a button component is never ignored; only a button that is not
    // interactable is.
    return b && !b->Interactable();
}

void ButtonScale::OnPointerDown(const engine::ui::PointerEventData&) {
    if (Ignored()) return;
    curve = &pressDownCurve;
    isDown = true;
    time = 0.0f;
}

void ButtonScale::OnPointerUp(const engine::ui::PointerEventData&) {
    if (Ignored()) return;
    isDown = false;
    // Let go outside the button, the press gets no release curve, as the exit has already dropped
    // the scale to 1.
    if (isEnter) {
        curve = &pressUpCurve;
        time = 0.0f;
    }
}

void ButtonScale::OnPointerEnter(const engine::ui::PointerEventData&) {
    if (Ignored()) return;
    isEnter = true;
    // Sliding back on while still pressed plays the squeeze again from its start.
    if (isDown) {
        curve = &pressDownCurve;
        time = 0.0f;
    }
}

void ButtonScale::OnPointerExit(const engine::ui::PointerEventData&) {
    if (Ignored()) return;
    isEnter = false;
    // Without a press, a release curve that is still playing is left to finish.
    if (isDown) curve = nullptr;
}

void ButtonScale::Update() {
    engine::Object* target = scaleObj.Get();
    if (!target) return;
    float s = 1.0f;
    if (curve) {
        time += GetEngine().GetTime().unscaledDeltaTime;
        s = curve->Evaluate(time);
    }
    target->SetLocalScale({s, s});
}

}  // namespace game
