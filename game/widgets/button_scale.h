// Scales a button's picture along authored curves while it is pressed and when it is let go over
// the button; sliding off drops the scale back to 1 at once. Runs on real time, so buttons keep
// answering while game time stands still (the perk choice).
#pragma once

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_handlers.h"
#include "lib/ui/ui_kit.h"

namespace game {

class ButtonScale : public engine::Component,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler,
                    public engine::ui::IPointerEnterHandler,
                    public engine::ui::IPointerExitHandler {
  public:
    engine::Weak<engine::Object> scaleObj;
    engine::AnimationCurve pressDownCurve;
    engine::AnimationCurve pressUpCurve;

    // A quick squeeze to 0.9 and a springy return, for buttons built in code.
    static engine::AnimationCurve DefaultPressDownCurve();
    static engine::AnimationCurve DefaultPressUpCurve();

    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void OnPointerUp(const engine::ui::PointerEventData& data) override;
    void OnPointerEnter(const engine::ui::PointerEventData& data) override;
    void OnPointerExit(const engine::ui::PointerEventData& data) override;

    bool IsDown() const { return isDown; }
    bool IsEnter() const { return isEnter; }
    // The curve playing: the press curve, the release curve, or none.
    const engine::AnimationCurve* Curve() const { return curve; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool Ignored() const;

    engine::Weak<engine::ui::Button> button;
    float time = 0.0f;
    const engine::AnimationCurve* curve = nullptr;
    bool isDown = false;
    bool isEnter = false;
};

// Gives a built button the default squeeze on its face; returns the button.
engine::ui::Button& AddPressScale(const Nadir::Lib::UI::Common::Kit::ButtonParts& parts);

}  // namespace game
