/*
 * Shows a signed, coloured amount at a world point, counts its time down and then gives the number
 * back. Each showing activates the object, resets the time and restarts the animation, which runs
 * either in a slot of a shared stepper, held weakly, or on the number's own animator. The enable,
 * disable, start and destroy hooks keep that slot in step with the object.
 */
#include "game/ui/damage_ui.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/ui/ui_space.h"

namespace game {

void DamageUI::Set(engine::Vec2 world, int damage) {
    Show(world, damage, "-", kDamageColor);
}

void DamageUI::SetHeal(engine::Vec2 world, int value) {
    Show(world, value, "+", kHealColor);
}

void DamageUI::SetTaken(engine::Vec2 world, int damage) {
    Show(world, damage, "-", kTakenColor);
}

void DamageUI::Show(engine::Vec2 world, int amount, const char* sign, engine::Color color) {
    engine::Object& o = GetObject();
    o.SetActive(true);
    SetUiPosition(o, WorldToUiPoint(GetEngine(), world));
    if (auto* label = text.Get()) {
        label->text = fmt::format("{}{}", sign, amount);
        label->color = color;
    }
    time = duration;
    if (auto shared = sharedAnimation.lock()) {
        shared->Restart(animationSlot);
    } else if (auto* a = animator.Get()) {
        a->Play(kPlayState, 0, 0.0f);
    }
}

void DamageUI::ShareAnimation(const std::shared_ptr<DamageUIAnimation>& animation, int slot) {
    sharedAnimation = animation;
    animationSlot = slot;
    // A new slot begins inactive, and OnEnable may have run before there was a slot to switch on,
    // so an enabled number does it here.
    if (IsActiveAndEnabled()) animation->SetActive(slot, true);
}

// The animator would start over whenever it is enabled again, and stand still while it is not.
void DamageUI::OnEnable() {
    if (auto shared = sharedAnimation.lock()) {
        shared->Restart(animationSlot);
        shared->SetActive(animationSlot, true);
    }
}

void DamageUI::OnDisable() {
    if (auto shared = sharedAnimation.lock()) shared->SetActive(animationSlot, false);
}

// Made with its animator, so its first frame is the animator's first frame too.
void DamageUI::Start() {
    if (auto shared = sharedAnimation.lock()) shared->MarkStarted(animationSlot);
}

void DamageUI::OnDestroy() {
    if (auto shared = sharedAnimation.lock()) shared->Remove(animationSlot);
    sharedAnimation.reset();
}

void DamageUI::Awake() { clock = &GetEngine().GetTime(); }

void DamageUI::Update() {
    time -= clock->deltaTime;
    // Exactly zero still counts as showing: with a duration of 1 and frames of 0.25 the fifth
    // update releases it, not the fourth.
    if (time < 0.0f) Release();
}

void DamageUI::Release() {
    if (auto pool = Pool.lock()) {
        GetObject().SetActive(false);
        pool->Release(this);
        return;
    }
    GetEngine().Destroy(&GetObject());
}

}  // namespace game
