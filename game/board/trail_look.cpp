/*
 * Reads the carried colour when the object is enabled, so the trail must have it before then, and
 * idles until the trail reports its arrival. From that frame on, an unscaled clock drives the
 * head's flare, while the ribbon and the burst are switched just once.
 */
#include "game/board/trail_look.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/board/board_palette.h"
#include "game/board/fx_trail.h"

namespace game {

void TrailLook::OnEnable() {
    engine::Object& o = GetObject();
    trail = o.GetComponent<FxTrail>();
    ribbon = o.GetComponent<engine::TrailRenderer>();
    head = o.GetComponentInChildren<engine::SpriteRenderer>(true);
    burst = o.GetComponentInChildren<engine::ParticleSystem>(true);
    if (!trail) return;
    const engine::Color tint = CellTint(trail->Color());
    const engine::Color glow = CellGlow(trail->Color());
    if (head) {
        head->Color = glow;
        headSize = head->Size.x;
    }
    if (ribbon) {
        ribbon->Clear();
        ribbon->Emitting = true;
        ribbon->StartColor = {glow.r, glow.g, glow.b, 0.95f};
        ribbon->EndColor = {tint.r, tint.g, tint.b, 0.0f};
    }
    if (burst) burst->StartColor = glow;
    // Negative means the arrival has not been seen yet, which is how Update recognises its first
    // frame after it.
    sinceArrival = -1.0f;
}

void TrailLook::Update() {
    if (!trail || !trail->Arrived()) return;
    if (sinceArrival < 0.0f) {
        sinceArrival = 0.0f;
        if (ribbon) ribbon->Emitting = false;
        if (burst) burst->Play();
    }
    sinceArrival += GetEngine().GetTime().unscaledDeltaTime;
    if (!head) return;
    // Halfway through the flare t is 0.5, so the head has 1.4 times its size and half its opacity.
    const float t = std::clamp(sinceArrival / FlareSeconds, 0.0f, 1.0f);
    const float s = headSize * (1.0f + 0.8f * t);
    head->Size = {s, s};
    head->Color.a = 1.0f - t;
}

}  // namespace game
