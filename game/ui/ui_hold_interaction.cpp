/*
 * Pointer events start and stop a timer that runs on the frame's delta time, and Update shows the
 * target on each frame the timer is past holdTime.
 */
#include "game/ui/ui_hold_interaction.h"

#include "engine/core/engine.h"
#include "game/battle/scene_helpers.h"

namespace game {

void UIHoldInteraction::Start() {
    SetActive(target, false);
}

void UIHoldInteraction::Begin() {
    isHolding = true;
    timer = 0.0f;
}

void UIHoldInteraction::End() {
    isHolding = false;
    // The timer has to be tested before it is cleared. A lift after 0.2 seconds of a 0.4 second
    // hold leaves the target's state alone.
    if (timer >= holdTime) SetActive(target, false);
    timer = 0.0f;
}

void UIHoldInteraction::OnPointerDown(const engine::ui::PointerEventData&) {
    Begin();
}

void UIHoldInteraction::OnPointerEnter(const engine::ui::PointerEventData&) {
    if (!disableEnterExit) Begin();
}

void UIHoldInteraction::OnPointerUp(const engine::ui::PointerEventData&) {
    End();
}

void UIHoldInteraction::OnPointerExit(const engine::ui::PointerEventData&) {
    if (!disableEnterExit) End();
}

void UIHoldInteraction::Update() {
    if (!isHolding) return;
    timer += GetEngine().GetTime().deltaTime;
    if (timer > holdTime) SetActive(target, true);
}

}  // namespace game
