/*
 * Animates an effect from values captured in Start: Update turns the age into a share of the life,
 * and Apply sets scale, height and alpha from it. Each frame is computed from the captured values,
 * not the previous frame, so nothing accumulates. The object is not removed at the end but stays
 * at its end values.
 */
#include "game/board/effect_tween.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"

namespace game {

void EffectTween::Start() {
    engine::Object& o = GetObject();
    baseScale = o.LocalScale();
    basePosition = o.LocalPosition();
    sprites.clear();
    texts.clear();
    o.GetComponentsInChildren(sprites, true);
    o.GetComponentsInChildren(texts, true);
    spriteAlpha.clear();
    textAlpha.clear();
    for (auto* s : sprites) spriteAlpha.push_back(s->Color.a);
    for (auto* t : texts) textAlpha.push_back(t->Color.a);
    age = 0.0f;
    Apply(0.0f);
}

void EffectTween::Update() {
    const engine::Time& time = GetEngine().GetTime();
    age += UseRealTime ? time.unscaledDeltaTime : time.deltaTime;
    Apply(Duration > 0.0f ? std::clamp(age / Duration, 0.0f, 1.0f) : 1.0f);
}

void EffectTween::Apply(float t) {
    const float hold = std::clamp(HoldFraction, 0.0f, 0.99f);
    // The cap on hold keeps this divisor above 0. With a hold of 0.5 and t at 0.75, u is 0.5 and
    // eased 0.75, while the rise ignores the hold.
    const float u = t <= hold ? 0.0f : (t - hold) / (1.0f - hold);
    const float eased = 1.0f - (1.0f - u) * (1.0f - u);
    const float rise = 1.0f - (1.0f - t) * (1.0f - t);
    engine::Object& o = GetObject();
    const float s = StartScale + (EndScale - StartScale) * eased;
    o.SetLocalScale(baseScale * s);
    o.SetLocalPosition(basePosition + engine::Vec2{0.0f, Rise * rise});
    const float a = StartAlpha + (EndAlpha - StartAlpha) * eased;
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->Color.a = spriteAlpha[i] * a;
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->Color.a = textAlpha[i] * a;
}

}  // namespace game
