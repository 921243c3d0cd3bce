// Shows a target (a description, say) while its UI element is held for longer than holdTime, and
// hides it again when the finger lifts or leaves. Entering and leaving count as pressing and
// lifting unless disableEnterExit is set.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace game {

class UIHoldInteraction : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler,
                          public engine::ui::IPointerEnterHandler,
                          public engine::ui::IPointerExitHandler {
  public:
    float holdTime = 0.4f;
    bool disableEnterExit = false;
    engine::Weak<engine::Object> target;

    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void OnPointerUp(const engine::ui::PointerEventData& data) override;
    void OnPointerEnter(const engine::ui::PointerEventData& data) override;
    void OnPointerExit(const engine::ui::PointerEventData& data) override;

    bool IsHolding() const { return isHolding; }
    float Timer() const { return timer; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void Begin();
    void End();

    bool isHolding = false;
    float timer = 0.0f;
};

}  // namespace game
