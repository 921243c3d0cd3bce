/*
 * Fades the hero's pictures while a callback reports a monster behind them. Start gathers the
 * pictures; each Update turns the hero's screen rectangle into a world one, asks the callback
 * about it, moves the opacity one step and writes it as a tint.
 */
#include "game/presentation/hero_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_space.h"

namespace game {

// The list is built once, so pictures added later are not faded. Weak handles let a picture be
// destroyed meanwhile.
void HeroFade::Start() {
    std::vector<engine::ui::Graphic*> found;
    GetObject().GetComponentsInChildren<engine::ui::Graphic>(found, true);
    pictures.clear();
    for (engine::ui::Graphic* g : found) pictures.push_back(engine::WeakOf(g));
}

engine::Rect HeroFade::WorldRect() const {
    const auto* rect = GetObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return {};
    // UI world points are screen pixels, y up; the corners through the main camera.
    const engine::Rect r = rect->WorldRect();
    const engine::Vec2 a = UiToWorldPoint(GetEngine(), {r.x, r.y});
    const engine::Vec2 b = UiToWorldPoint(GetEngine(), {r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void HeroFade::Update() {
    const bool covered = AnyMonsterIn && AnyMonsterIn(WorldRect());
    const float target = covered ? kFadedAlpha : 1.0f;
    // Covers the 0.7 between ghost and opaque in 0.15 s: a 1/60 s frame moves about 0.078, so a
    // full fade takes nine frames. The clamp below stops it overshooting.
    const float step = GetEngine().GetTime().unscaledDeltaTime * (1.0f - kFadedAlpha) / kFadeSeconds;
    const float before = alpha;
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    // The frame that reaches full opacity still writes the tint, since the value has just changed;
    // later frames stop here.
    if (alpha == before && alpha == 1.0f && !tinted) return;
    tinted = alpha != 1.0f;
    for (const engine::Weak<engine::ui::Graphic>& picture : pictures)
        if (engine::ui::Graphic* g = picture.Get()) g->SetTint(engine::Color(1.0f, 1.0f, 1.0f, alpha));
}

}  // namespace game
