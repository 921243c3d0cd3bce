// Rich text in the world, anchored at its object's position: HAlign and VAlign choose which point of
// the text's box sits there (Center/Middle: the box's centre). Sizes are in world units and follow
// the object's scale; the object's rotation turns the text.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/rich_text.h"

namespace engine {

class TextRenderer : public Drawable {
  public:
    std::string Text;
    float FontSize = 0.5f;  // world units; absolute <size=N> tags use the same unit
    engine::Color Color = engine::Color::White();
    HorizontalAlign HAlign = HorizontalAlign::Center;
    VerticalAlign VAlign = VerticalAlign::Middle;
    float WrapWidth = 0.0f;  // world units; 0 sets no width and no wrapping
    float LineSpacing = 1.0f;
    std::string SpriteSet;

    // The pixel size text is laid out at for a wanted size: whole pixels up to 32, then steps of
    // about a sixteenth, so text that grows and shrinks reuses a few sizes.
    static int BucketFontSize(float pixels);

    // The text as last laid out (empty before the first draw).
    const TextLayout& Layout() const { return layout_; }

    void Draw(Renderer& renderer, const View& view) override;

  private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        float wrap = 0.0f;
        HorizontalAlign halign{};
        VerticalAlign valign{};
        float lineSpacing = 0.0f;
        std::string spriteSet;
        engine::Color color;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    TextLayout layout_;
};

}  // namespace engine
