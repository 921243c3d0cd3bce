#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace engine {

Vec2 SpriteRenderer::WorldSize(Renderer& renderer) const {
    Vec2 base = (Size.x != 0.0f || Size.y != 0.0f) ? Size : renderer.Sprites().NativeWorldSize(Sprite);
    Vec2 scale = GetObject().LossyScale();
    return {base.x * std::fabs(scale.x), base.y * std::fabs(scale.y)};
}

void SpriteRenderer::Draw(Renderer& renderer, const View& view) {
    if (!Sprite || Color.a <= 0.0f) return;
    const Object& o = GetObject();
    Vec2 size = WorldSize(renderer);
    float ppu = view.PixelsPerUnit();
    float w = size.x * ppu, h = size.y * ppu;
    if (w < 0.25f || h < 0.25f) return;

    Vec2 at = view.WorldToScreen(o.Position());
    // Skip what lies wholly off screen; the circle around the rectangle covers every rotation.
    float reach = std::sqrt(w * w + h * h);
    if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > view.Width || at.y - reach > view.Height)
        return;

    Vec2 scale = o.LossyScale();
    bool flipX = FlipX != (scale.x < 0.0f);
    bool flipY = FlipY != (scale.y < 0.0f);
    // The pivot stays where it is when flipped, as the picture mirrors about it.
    float px = flipX ? 1.0f - Sprite.Pivot.x : Sprite.Pivot.x;
    float py = flipY ? 1.0f - Sprite.Pivot.y : Sprite.Pivot.y;
    SDL_FRect dst{at.x - px * w, at.y - (1.0f - py) * h, w, h};
    SDL_FPoint center{px * w, (1.0f - py) * h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // World angles turn counter-clockwise with y up; on screen that is clockwise-negative.
    renderer.DrawSprite(Sprite, dst, Color, -o.Rotation(), &center, SDL_RendererFlip(flip));
}

}  // namespace engine
