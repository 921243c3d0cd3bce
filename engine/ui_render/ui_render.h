// Draws the UI above the world: an overlay pass of the Renderer that takes the UI's draw list each
// frame and paints it in order.
//   images  the sprite stretched over the rectangle (or a plain rectangle of the colour without one);
//           preserveAspect fits the picture inside the rectangle about its pivot; filled images show
//           fillAmount of themselves from their fill origin; a material name changes the look
//   labels  rich text (inline sprites from the pass's sprite set, colour and size tags) in the
//           rectangle, with the label's size, colour, alignment and wrapping
// Items turn about their pivot by their rotation, and items under a mask are clipped to it.
//
//   auto& renderer = engine.AddModule<engine::Renderer>(540, 960);
//   engine::ui::AddUiPass(renderer, engine);
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rich_text.h"
#include "engine/ui/ui_draw.h"

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace engine::ui {

// The sprite set labels draw their <sprite=N> tags from unless told otherwise.
inline constexpr const char* kDefaultUiSpriteSet = "ui";

struct UiRenderSettings {
    // Where labels' <sprite=N> tags take their pictures (Renderer::Text().RegisterSpriteSet).
    std::string SpriteSet = kDefaultUiSpriteSet;
    // The overlay pass order: above the world's effects passes, which use small orders.
    int Order = 1000;
};

// Materials the pass knows. "grey" (or "gray") is the look of something locked or switched off: the
// colour turns to a darkened grey of its own brightness. "" is the plain look.
inline constexpr std::string_view kGreyMaterial = "grey";
bool IsKnownMaterial(std::string_view material);
// The colour an image is drawn with under a material; an unknown material leaves it unchanged.
Color MaterialColor(std::string_view material, Color color);

// The piece of an image's rectangle (screen pixels, y down) that a fill shows, and the matching
// piece of its picture in texture fractions (0..1, y down). Simple images show all of both.
struct ImagePiece {
    Rect screen{};
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
};
ImagePiece FilledPiece(const UiDrawItem& item, const Rect& rect);
// The rectangle a picture of nativeSize fills inside rect when it keeps its aspect: as large as fits,
// placed so that the pivot keeps its place in both. A size with a zero side leaves rect as it is.
Rect FitPreservingAspect(const Rect& rect, Vec2 pivot, Vec2 nativeSize);

// Lays a shrinking label's text out in its box (pixels) as the pass draws it: text that does not fit (wider than
// the box, or taller when wrapped) is laid out again smaller, down to kLabelMinShrink of its size, so
// a long value shrinks inside its shape instead of spilling over it.
inline constexpr float kLabelMinShrink = 0.5f;
TextLayout LayoutLabelText(Renderer& renderer, std::string_view text, const TextStyle& style, Vec2 box);

// Paints draw items. It keeps the layout of each label between frames (text layout measures every
// glyph run) and reports an unknown material once.
class UiPainter {
  public:
    explicit UiPainter(UiRenderSettings settings = {}) : settings_(std::move(settings)) {}

    const UiRenderSettings& Settings() const { return settings_; }
    // Draws the items in order and leaves the renderer unclipped.
    void Draw(Renderer& renderer, const std::vector<UiDrawItem>& items);

  private:
    struct LabelKey {
        std::string text;
        int fontSize = 0;
        Vec2 box{};
        TextAlign alignment{};
        bool wrap = true;
        bool shrink = false;
        Color color;
        bool operator==(const LabelKey&) const = default;
    };
    struct CachedLabel {
        LabelKey key;
        TextLayout layout;
        int seen = 0;
    };

    void DrawImage(Renderer& renderer, const UiDrawItem& item);
    void DrawLabel(Renderer& renderer, const UiDrawItem& item);
    void SetClip(Renderer& renderer, const UiDrawItem& item);

    UiRenderSettings settings_;
    std::map<uint64_t, CachedLabel> labels_;  // by object id
    std::set<std::string> reportedMaterials_;
    int pass_ = 0;
    bool clipping_ = false;
    Rect clip_{};
};

// Registers the UI pass with the renderer and returns its id (for Renderer::RemoveOverlayPass). The
// pass reads the engine's UI each frame; the engine must outlive the pass, as it does when it owns the
// renderer as a module.
int AddUiPass(Renderer& renderer, const Engine& engine, UiRenderSettings settings = {});

}  // namespace engine::ui
