// Rich text: parsing, layout into a box, and drawing. Understood tags:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=red> ... </color>
//   <size=N> (pixels) <size=N%> <size=+N> <size=-N> <size=Nem> ... </size>
//   <sprite=N> <sprite index=N>   the Nth picture of the style's sprite set, a glyph-high inline image
//   <sprite name="heart">         the set's picture whose file is named heart (.svg or any extension)
//   <br>                          a line break, as is "\n"
//   <b> <i> <u> <s> and their ends are accepted and ignored (the font is bold already)
// Anything else in angle brackets is shown as it is written.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class Renderer;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    int FontSize = 36;  // pixels
    engine::Color Color = engine::Color::White();
    HorizontalAlign HAlign = HorizontalAlign::Left;
    VerticalAlign VAlign = VerticalAlign::Top;
    bool Wrap = true;           // break lines at spaces to fit the box's width
    float LineSpacing = 1.0f;   // multiplies the font's line height
    std::string SpriteSet;      // where <sprite=N> takes its pictures (Renderer::Text().RegisterSpriteSet)
    float TagSizeScale = 1.0f;  // multiplies absolute <size=N> values, for text not measured in pixels
};

struct TextItem {
    bool IsSprite = false;
    std::string Text;  // a run of glyphs, when not a sprite
    engine::Sprite Sprite;
    int FontSize = 0;
    engine::Color Color;
    Rect Box;  // pixels; x, y = top-left, relative to the layout box's top-left
};

struct TextLine {
    std::vector<TextItem> Items;
    float Top = 0.0f;
    float Height = 0.0f;
    float Width = 0.0f;  // trailing spaces not counted
};

struct TextLayout {
    std::vector<TextLine> Lines;
    Vec2 ContentSize;  // the widest line, the height of all lines
    Vec2 BoxSize;      // the box the lines were aligned in
};

// Lays text out in a box of box.x x box.y pixels. box.x <= 0 sets no width (no wrapping) and
// box.y <= 0 makes the box as tall as the text; either then takes the content's size.
TextLayout LayoutRichText(Renderer& renderer, std::string_view text, const TextStyle& style, Vec2 box);

// Draws a layout with its box's top-left at topLeft, everything scaled by scale about topLeft and
// turned by angle degrees clockwise about pivot (screen pixels). tint multiplies every colour.
void DrawTextLayout(Renderer& renderer, const TextLayout& layout, Vec2 topLeft, float scale = 1.0f,
                    Color tint = Color::White(), float angle = 0.0f, Vec2 pivot = {});

// Lays text out in a screen rectangle and draws it there.
void DrawRichText(Renderer& renderer, std::string_view text, const TextStyle& style, const SDL_FRect& rect);

// Exposed for the tag reader's tests: parses a colour value of a <color> tag.
bool ParseTagColor(std::string_view value, Color& out);

}  // namespace engine
