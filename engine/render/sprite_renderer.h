// Draws a sprite at its object's position, turned by the object's rotation and sized by its scale.
#pragma once

#include "engine/core/color_target.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Drawable, public ColorTarget {
  public:
    engine::Sprite Sprite;
    engine::Color Color = engine::Color::White();  // multiplies the picture's colours
    // The size in world units before the object's scale; {0, 0} takes the sprite's native size
    // (native pixels / pixels per unit).
    Vec2 Size{};
    bool FlipX = false;
    bool FlipY = false;

    // The drawn size in world units, the object's scale included. Needs the renderer for a native size.
    Vec2 WorldSize(Renderer& renderer) const;

    void Draw(Renderer& renderer, const View& view) override;

    engine::Color GetColor() const override { return Color; }
    void SetColor(engine::Color color) override { Color = color; }
};

}  // namespace engine
