/*
 * Draws rich text at an object's position. Draw lays the text out at a bucketed pixel size, keeps
 * that layout while its key is unchanged, and scales it to the exact size wanted when drawing.
 */
#include "engine/render/text_renderer.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace engine {

int TextRenderer::BucketFontSize(float pixels) {
    int px = std::max(1, int(std::ceil(pixels - 1e-3f)));
    if (px <= 32) return px;
    // At 100 pixels the step is 6, so the result is 102.
    int step = std::max(1, px / 16);
    return std::min(TextCache::kMaxFontSize, (px + step - 1) / step * step);
}

void TextRenderer::Draw(Renderer& renderer, const View& view) {
    if (Text.empty() || FontSize <= 0.0f || Color.a <= 0.0f) return;
    const Object& o = GetObject();
    Vec2 scale = o.LossyScale();
    float ppu = view.PixelsPerUnit();
    float wanted = FontSize * ppu * std::fabs(scale.y);
    if (wanted < 1.0f) return;
    int pixelSize = BucketFontSize(wanted);
    // Makes up for the bucket: 100 wanted pixels laid out at 102 are drawn at about 0.98.
    float factor = wanted / float(pixelSize);

    // The colour's alpha tints at draw time, so fading a label does not lay it out again.
    engine::Color opaque{Color.r, Color.g, Color.b, 1.0f};
    Key key{Text, pixelSize, WrapWidth, HAlign, VAlign, LineSpacing, SpriteSet, opaque};
    if (!(key == key_)) {
        TextStyle style;
        style.FontSize = pixelSize;
        style.Color = opaque;
        style.HAlign = HAlign;
        style.VAlign = VAlign;
        style.LineSpacing = LineSpacing;
        style.SpriteSet = SpriteSet;
        style.TagSizeScale = float(pixelSize) / FontSize;
        // Dividing by the factor cancels the scaling done at draw time: 600 screen pixels become
        // 612 layout pixels in that case. The view's scale cancels out too, so zooming within one
        // bucket needs no new layout.
        float wrapPixels = WrapWidth > 0.0f ? WrapWidth * ppu * std::fabs(scale.x) / factor : 0.0f;
        layout_ = LayoutRichText(renderer, Text, style, {wrapPixels, 0.0f});
        key_ = std::move(key);
    }

    Vec2 at = view.WorldToScreen(o.Position());
    float ax = HAlign == HorizontalAlign::Left ? 0.0f : HAlign == HorizontalAlign::Center ? 0.5f : 1.0f;
    float ay = VAlign == VerticalAlign::Top ? 0.0f : VAlign == VerticalAlign::Middle ? 0.5f : 1.0f;
    Vec2 topLeft{at.x - ax * layout_.BoxSize.x * factor, at.y - ay * layout_.BoxSize.y * factor};
    // Turning about the anchor keeps that point on the object; the angle is negated because world
    // angles run counter-clockwise.
    DrawTextLayout(renderer, layout_, topLeft, factor, engine::Color{1, 1, 1, Color.a}, -o.Rotation(), at);
}

}  // namespace engine
