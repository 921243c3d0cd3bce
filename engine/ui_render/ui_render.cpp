/*
 * Paints the UI's draw items through SDL, in list order. The overlay pass collects a fresh list
 * each time and hands it to one long-lived painter, which sets the clip for each item and then
 * takes the image or the label path. An image is tinted by its material, fitted, cut to its fill
 * and only then drawn; a label is laid out once and drawn from a cache kept by object id until
 * something its layout depends on changes. The painter remembers the clip it last gave SDL, and
 * each run ends unclipped. A count of the runs ages the label cache.
 */
#include "engine/ui_render/ui_render.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine::ui {

namespace {

// Labels not drawn for this many frames lose their cached layout.
constexpr int kForgetLabelAfter = 120;

SDL_FRect ToSdl(const Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

HorizontalAlign HorizontalOf(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::MiddleLeft:
        case TextAlign::LowerLeft:
            return HorizontalAlign::Left;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Center;
    }
}

VerticalAlign VerticalOf(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::UpperCenter:
        case TextAlign::UpperRight:
            return VerticalAlign::Top;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight:
            return VerticalAlign::Bottom;
        default:
            return VerticalAlign::Middle;
    }
}

// Degrees. Anything under a hundredth of a degree counts as upright and takes the plain drawing
// paths.
bool Turned(float angle) {
    return std::fabs(angle) >= 0.01f;
}

// A flat quad turned by angle degrees clockwise about pivot (screen pixels).
void FillTurnedRect(Renderer& renderer, const Rect& r, Color color, float angle, Vec2 pivot) {
    SDL_Color c = ToSdlColor(color);
    float rad = angle * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    std::vector<SDL_Vertex> v(4);
    for (int i = 0; i < 4; ++i) {
        float dx = corners[i].x - pivot.x, dy = corners[i].y - pivot.y;
        // With y running down this formula turns clockwise as seen: a corner 10 to the right of
        // the pivot, turned by 90 degrees, ends up 10 below it.
        v[i].position = {pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs};
        v[i].color = c;
        v[i].tex_coord = {0.0f, 0.0f};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2; without a texture the vertex
    // colour fills them.
    renderer.DrawGeometry(nullptr, v, {0, 1, 2, 0, 2, 3});
}

// Part of a texture (uv in fractions, y down) over dst, turned clockwise about pivot.
void DrawTexturePart(Renderer& renderer, SDL_Texture* texture, const Rect& uv, const Rect& dst, Color tint,
                     float angle, Vec2 pivot) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
    SDL_Rect src{int(std::lround(uv.x * float(tw))), int(std::lround(uv.y * float(th))), 0, 0};
    // The size is taken between rounded edges, not rounded by itself, so the piece ends at the
    // texture's border. The right quarter of a 10 texel width starts at 7.5, rounded to 8, and
    // gets 2 texels; rounding 2.5 alone would give 3 and run past the end.
    src.w = std::max(1, int(std::lround((uv.x + uv.w) * float(tw))) - src.x);
    src.h = std::max(1, int(std::lround((uv.y + uv.h) * float(th))) - src.y);
    SDL_Color c = ToSdlColor(tint);
    if (c.a == 0) return;
    // SDL keeps these on the texture between draws, so they are set anew for every copy.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_FRect d = ToSdl(dst);
    // SDL measures the turning centre from the corner of the target rectangle, not from the
    // screen's.
    SDL_FPoint center{pivot.x - dst.x, pivot.y - dst.y};
    SDL_RenderCopyExF(renderer.Sdl(), texture, &src, &d, Turned(angle) ? angle : 0.0, &center, SDL_FLIP_NONE);
}

}  // namespace

bool IsKnownMaterial(std::string_view material) {
    return material.empty() || material == kGreyMaterial || material == "gray";
}

Color MaterialColor(std::string_view material, Color color) {
    if (material == kGreyMaterial || material == "gray") {
        // Dimmed as well as drained, so a greyed white button still reads as switched off.
        float luma = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
        // White comes out at 0.55 and pure red at about 0.16. Alpha is passed on untouched, so a
        // greyed image can still fade.
        float g = luma * 0.55f;
        return {g, g, g, color.a};
    }
    return color;
}

ImagePiece FilledPiece(const UiDrawItem& item, const Rect& rect) {
    ImagePiece p{rect, {0.0f, 0.0f, 1.0f, 1.0f}};
    if (item.imageType != ImageType::Filled) return p;
    float f = Clamp01(item.fillAmount);
    if (item.fillMethod == FillMethod::Horizontal) {
        // Origin 0 grows from the left edge, 1 from the right.
        float u0 = item.fillOrigin == 1 ? 1.0f - f : 0.0f;
        p.uv.x = u0;
        p.uv.w = f;
        p.screen.x = rect.x + rect.w * u0;
        p.screen.w = rect.w * f;
    } else {
        // Origin 0 grows from the bottom edge, 1 from the top; screen and texture rows run down.
        float v0 = item.fillOrigin == 1 ? 0.0f : 1.0f - f;
        // Filled 0.25 from the bottom, v0 is 0.75: the lowest quarter, as rows count downwards.
        p.uv.y = v0;
        p.uv.h = f;
        p.screen.y = rect.y + rect.h * v0;
        p.screen.h = rect.h * f;
    }
    return p;
}

Rect FitPreservingAspect(const Rect& rect, Vec2 pivot, Vec2 nativeSize) {
    // Also keeps the divisions below from dividing by zero.
    if (nativeSize.x <= 0.0f || nativeSize.y <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return rect;
    // The tighter side decides: a 50 by 50 picture in a 200 by 100 rectangle gets min(4, 2) = 2
    // and becomes 100 by 100. With a centred pivot it moves 50 to the right, with the pivot on the
    // left edge not at all.
    float scale = std::min(rect.w / nativeSize.x, rect.h / nativeSize.y);
    float w = nativeSize.x * scale, h = nativeSize.y * scale;
    // The pivot as a fraction of the rectangle stays the same fraction of the fitted one.
    float fx = (pivot.x - rect.x) / rect.w, fy = (pivot.y - rect.y) / rect.h;
    return {rect.x + (rect.w - w) * fx, rect.y + (rect.h - h) * fy, w, h};
}

void UiPainter::SetClip(Renderer& renderer, const UiDrawItem& item) {
    if (!item.clipped) {
        if (clipping_) SDL_RenderSetClipRect(renderer.Sdl(), nullptr);
        clipping_ = false;
        return;
    }
    const Rect& c = item.clipRect;
    // Neighbouring items often share a mask, and an unchanged clip needs no SDL call. clipping_
    // must be tested too, since clip_ keeps its old value after the clip is lifted.
    if (clipping_ && c.x == clip_.x && c.y == clip_.y && c.w == clip_.w && c.h == clip_.h) return;
    // A pixel is inside when its centre is.
    int x0 = int(std::lround(c.x)), y0 = int(std::lround(c.y));
    // Both edges are rounded, not the size, so clips that share an edge meet without a gap: 10.4
    // to 20.6 becomes 10 to 21.
    int x1 = int(std::lround(c.x + c.w)), y1 = int(std::lround(c.y + c.h));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer.Sdl(), &r);
    clipping_ = true;
    clip_ = c;
}

void UiPainter::DrawImage(Renderer& renderer, const UiDrawItem& item) {
    // The insert succeeds only the first time a name is seen, which keeps the log to one line per
    // unknown name instead of one per frame.
    if (!IsKnownMaterial(item.material) && reportedMaterials_.insert(item.material).second)
        log::ErrorF("ui", "unknown material \"{}\" drawn plain (known: \"\", \"grey\")", item.material);
    Color color = MaterialColor(item.material, item.color);
    Rect rect = item.screenRect;
    if (item.preserveAspect && !item.sprite.empty())
        rect = FitPreservingAspect(rect, item.pivot, renderer.Sprites().NativePixelSize(item.sprite));
    // Cut after fitting, so fillAmount is a share of the visible picture and not of the empty
    // margins around it.
    ImagePiece piece = FilledPiece(item, rect);
    // A fill of 0 ends here.
    if (piece.screen.w <= 0.0f || piece.screen.h <= 0.0f) return;
    // The UI turns counter-clockwise; the renderer's angles go clockwise on screen.
    float angle = -item.rotation;
    // Exact comparison works because an unfilled image and a fill of 1 both give exactly 0 and 1.
    bool whole = piece.uv.x == 0.0f && piece.uv.y == 0.0f && piece.uv.w == 1.0f && piece.uv.h == 1.0f;

    if (item.sprite.empty()) {
        if (Turned(angle))
            FillTurnedRect(renderer, piece.screen, color, angle, item.pivot);
        else
            renderer.FillRect(ToSdl(piece.screen), color);
        return;
    }
    SDL_FRect dst = ToSdl(piece.screen);
    // Relative to the drawn piece, yet still the item's own pivot, so a partly filled image turns
    // about the same point as a full one.
    SDL_FPoint center{item.pivot.x - dst.x, item.pivot.y - dst.y};
    if (whole) {
        renderer.DrawSprite(Sprite(item.sprite), dst, color, angle, Turned(angle) ? &center : nullptr);
        return;
    }
    // Rasterised for the whole image, so a filling bar keeps one texture and a steady look.
    SDL_Texture* texture = renderer.Sprites().Texture(item.sprite, rect.w, rect.h);
    if (texture) DrawTexturePart(renderer, texture, piece.uv, piece.screen, color, angle, item.pivot);
}

TextLayout LayoutLabelText(Renderer& renderer, std::string_view text, const TextStyle& style, Vec2 box) {
    TextLayout layout = LayoutRichText(renderer, text, style, box);
    // Rounded up, so the size never drops below the allowed share: 15 stops at 8, not 7.
    const int smallest = std::max(1, int(std::ceil(float(style.FontSize) * kLabelMinShrink)));
    TextStyle smaller = style;
    // Glyph widths do not scale exactly with the size, so a few tries close in on the fitting one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Vec2 content = layout.ContentSize;
        // A box side of zero or less sets no limit, and half a pixel of overflow is tolerated.
        const bool wide = box.x > 0.0f && content.x > box.x + 0.5f;
        const bool tall = box.y > 0.0f && content.y > box.y + 0.5f;
        if ((!wide && !tall) || smaller.FontSize <= smallest) break;
        float scale = 1.0f;
        if (wide) scale = std::min(scale, box.x / content.x);
        if (tall) scale = std::min(scale, box.y / content.y);
        // Goes down by at least one size each time, so no try repeats the last. At size 40,
        // content 130 wide in a box of 100 gives 30.77, so 30 is tried next. At the smallest size
        // the text is kept even if it still spills over.
        const int next = std::min(smaller.FontSize - 1, int(std::floor(float(smaller.FontSize) * scale)));
        smaller.FontSize = std::max(smallest, next);
        layout = LayoutRichText(renderer, text, smaller, box);
    }
    return layout;
}

void UiPainter::DrawLabel(Renderer& renderer, const UiDrawItem& item) {
    // Sizes below 0.5 would round to 0.
    if (item.text.empty() || item.fontSize < 0.5f) return;
    // The layout is made opaque and faded as it is drawn, so a fading label is laid out once.
    Color opaque{item.color.r, item.color.g, item.color.b, 1.0f};
    // Holds what the layout depends on. Position, rotation and alpha are left out, so a moving,
    // turning or fading label reuses its layout. Any new input to the layout must be added here,
    // or stale text stays on screen.
    LabelKey key{item.text,
                 std::max(1, int(std::lround(item.fontSize))),
                 {item.screenRect.w, item.screenRect.h},
                 item.alignment,
                 item.wrap,
                 item.shrinkToFit,
                 opaque};
    CachedLabel& cached = labels_[item.objectId];
    // An entry just created by the lookup has no lines, which forces its first layout.
    if (!(cached.key == key) || cached.layout.Lines.empty()) {
        TextStyle style;
        style.FontSize = key.fontSize;
        style.Color = opaque;
        style.HAlign = HorizontalOf(item.alignment);
        style.VAlign = VerticalOf(item.alignment);
        style.Wrap = item.wrap;
        style.SpriteSet = settings_.SpriteSet;
        cached.layout = item.shrinkToFit ? LayoutLabelText(renderer, item.text, style, key.box)
                                         : LayoutRichText(renderer, item.text, style, key.box);
        cached.key = std::move(key);
    }
    // Marked on cache hits too, so an entry ages only while its label is not drawn.
    cached.seen = pass_;
    // The laid out text already carries its colour, so the tint is white and brings only the
    // alpha.
    DrawTextLayout(renderer, cached.layout, {item.screenRect.x, item.screenRect.y}, 1.0f,
                   Color{1.0f, 1.0f, 1.0f, item.color.a}, -item.rotation, item.pivot);
}

void UiPainter::Draw(Renderer& renderer, const std::vector<UiDrawItem>& items) {
    ++pass_;
    for (const UiDrawItem& item : items) {
        SetClip(renderer, item);
        if (item.kind == UiDrawKind::Label)
            DrawLabel(renderer, item);
        else
            DrawImage(renderer, item);
    }
    // Whatever draws next must not inherit the last mask, and the next run relies on starting
    // unclipped.
    if (clipping_) SDL_RenderSetClipRect(renderer.Sdl(), nullptr);
    clipping_ = false;
    // The sweep runs only every 30 passes, so an entry goes 121 to 150 passes after its last use:
    // last seen at pass 5, it survives the sweep at 120 (115) and goes at 150 (145). This also
    // clears labels of objects that no longer exist.
    if (pass_ % 30 == 0)
        std::erase_if(labels_,
                      [this](const auto& entry) { return pass_ - entry.second.seen > kForgetLabelAfter; });
}

int AddUiPass(Renderer& renderer, const Engine& engine, UiRenderSettings settings) {
    // Read before settings is moved into the painter below.
    int order = settings.Order;
    // std::function wants a copyable callable; the painter's caches live behind a shared pointer.
    auto painter = std::make_shared<UiPainter>(std::move(settings));
    // The engine is held by reference and the painter by shared ownership, so the label cache
    // lasts as long as the registered callable.
    return renderer.AddOverlayPass(
        [&engine, painter](Renderer& r) { painter->Draw(r, CollectUiDrawList(engine)); }, order);
}

}  // namespace engine::ui
