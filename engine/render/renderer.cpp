/*
 * Draws an engine's frame with SDL, into a window or into an offscreen surface through a software
 * renderer. Render refreshes the size, draws the world through the main camera, runs the overlay
 * passes in order, writes waiting screenshots, then presents and tells the sprite and text caches
 * the frame is over. Those caches and the soft circle hold textures tied to the SDL renderer, so
 * teardown and resizing release them before the renderer goes. Drawables and passes draw back
 * through this class's own rectangle, texture, sprite and geometry calls.
 */
#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/drivers.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"

namespace engine {

namespace {

uint8_t ToByte(float v) {
    // Clamping first keeps values above 1 from wrapping in the cast; 0.5 gives 127.5, which rounds
    // to 128.
    return uint8_t(std::lround(Clamp01(v) * 255.0f));
}

void Gather(const Object& o, std::vector<Drawable*>& out) {
    // Returning here leaves out the object's children too, so an inactive parent hides its whole
    // subtree.
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    for (auto& c : o.Components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->IsActiveAndEnabled() && !d->IsDestroying())
            out.push_back(d);
    for (const Object* child : o.Children()) Gather(*child, out);
}

}  // namespace

SDL_Color ToSdlColor(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Renderer::Renderer(SDL_Window* window) : window_(window) {
    if (!window) throw std::runtime_error("cannot make a renderer: no window");
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        log::InfoF("render", "no accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
    // SDL's default for fills is to overwrite; with blending, FillRect honours the colour's alpha.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    IMG_Init(IMG_INIT_PNG);
    sprites_ = std::make_unique<SpriteCache>(renderer_);
    text_ = std::make_unique<TextCache>(renderer_);
    // No caller gives a window's size, so this first reading fills width_ and height_ before a
    // frame is drawn.
    RefreshSize();
}

Renderer::Renderer(Window& window) : Renderer(window.Sdl()) {}

Renderer::Renderer(int width, int height) {
    // Has to come first: both caches below are built on renderer_.
    CreateOffscreen(width, height);
    IMG_Init(IMG_INIT_PNG);
    sprites_ = std::make_unique<SpriteCache>(renderer_);
    text_ = std::make_unique<TextCache>(renderer_);
}

Renderer::~Renderer() {
    if (softCircle_) SDL_DestroyTexture(softCircle_);
    // Textures belong to the SDL renderer: release them before it goes.
    text_.reset();
    sprites_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // The software renderer draws into this surface, so the surface outlives it.
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::CreateOffscreen(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("an offscreen renderer needs a positive size, got " +
                                    std::to_string(width) + "x" + std::to_string(height));
    // ARGB8888 is the layout SDL's software blitters have their fast blending paths for.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        throw std::runtime_error(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // Nothing has been stored in the members yet, so the destructor would not free this
        // surface.
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The members are set once both objects exist. If this throws during Resize they stay null,
    // which the destructor checks for.
    surface_ = surface;
    renderer_ = renderer;
    width_ = width;
    height_ = height;
}

void Renderer::DropCaches() {
    // The soft circle is one small texture made once; it stays.
    sprites_->DropAll();
    text_->DropAll();
}

void Renderer::Resize(int width, int height) {
    // A window's size comes from RefreshSize instead. An unchanged size returns early and so keeps
    // the cached textures.
    if (!IsOffscreen() || (width == width_ && height == height_)) return;
    // Checked before anything is torn down, so a bad size leaves the renderer usable as it was.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("cannot resize the offscreen renderer to nothing");
    if (softCircle_) SDL_DestroyTexture(softCircle_);
    // Null makes SoftCircle build the texture again on the new renderer.
    softCircle_ = nullptr;
    // SDL destroys a renderer's textures along with it, so the caches let go of the old renderer
    // first and are given the new one after CreateOffscreen.
    sprites_->Reset(nullptr);
    text_->Reset(nullptr);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
    CreateOffscreen(width, height);
    sprites_->Reset(renderer_);
    text_->Reset(renderer_);
}

void Renderer::RefreshSize() {
    if (IsOffscreen()) return;
    int w = 0, h = 0;
    // A minimised window may report nothing: keep the last real size so no one divides by zero.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

Vec2 Renderer::WindowToPixels(Vec2 p) const {
    if (!window_) return p;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return p;
    // The window's size can differ from its output in pixels: with a 540x960 window and 1080x1920
    // output, (100, 200) becomes (200, 400).
    return {p.x * float(width_) / float(ww), p.y * float(height_) / float(wh)};
}

int Renderer::AddOverlayPass(OverlayPass pass, int order) {
    int id = nextPassId_++;
    Pass p{id, order, std::move(pass)};
    // upper_bound places a pass after those of equal order, so ties run in the order they were
    // added: a new 0 among 0 and 10 goes between them.
    auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                               [](int o, const Pass& q) { return o < q.order; });
    passes_.insert(at, std::move(p));
    return id;
}

void Renderer::RemoveOverlayPass(int id) {
    passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [id](const Pass& p) { return p.id == id; }),
                  passes_.end());
}

void Renderer::DrawWorld(Engine& engine) {
    Camera* cam = Camera::Main(engine);
    // Without a camera the frame is still cleared, and overlay passes still run over it.
    Color bg = cam ? cam->BackgroundColor : ClearColor;
    SDL_Color c = ToSdlColor(bg);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    // Reset before the early return, so a frame without a camera reports nothing drawn and no
    // view.
    drawn_ = 0;
    hasView_ = cam != nullptr;
    if (!cam) return;
    view_ = cam->MakeView(width_, height_);

    drawables_.clear();
    for (const Object* root : engine.RootObjects()) Gather(*root, drawables_);
    // std::sort does not keep equal elements in place; the serial settles ties, so overlapping
    // drawables do not swap between frames.
    std::sort(drawables_.begin(), drawables_.end(), [](const Drawable* a, const Drawable* b) {
        if (a->SortingLayer != b->SortingLayer) return a->SortingLayer < b->SortingLayer;
        if (a->SortingOrder != b->SortingOrder) return a->SortingOrder < b->SortingOrder;
        return a->Serial() < b->Serial();
    });
    for (Drawable* d : drawables_) {
        engine.Guard(d, "Draw", [&] { d->Draw(*this, view_); });
        ++drawn_;
    }
    // Drops the raw pointers, since a drawable may be gone by the next frame, but keeps the
    // storage for reuse.
    drawables_.clear();
}

void Renderer::Render(Engine& engine) {
    ++frame_;
    RefreshSize();
    // With drawing off the frame is still counted, but passes do not run and queued screenshots
    // wait.
    if (!drawing_) return;
    DrawWorld(engine);

    // A pass may add or remove passes: run over a copy.
    std::vector<Pass> passes = passes_;
    // Because of the copy, a pass removed by an earlier one still runs this frame, and an added
    // one starts with the next.
    for (auto& p : passes) {
        // A pass that throws is logged and the ones after it still run.
        try {
            p.fn(*this);
        } catch (const std::exception& e) {
            log::ErrorF("render", "overlay pass {} failed: {}", p.id, e.what());
        }
    }

    // Read before presenting, as SDL does not promise the back buffer's contents afterwards. One
    // reading serves all the queued paths and includes the overlays.
    if (!pendingShots_.empty()) {
        Image frame = ReadPixels();
        for (auto& path : pendingShots_) WritePng(frame, path);
        pendingShots_.clear();
    }
    SDL_RenderPresent(renderer_);
    sprites_->EndFrame(frame_);
    text_->EndFrame(frame_);
}

void Renderer::FillRect(const SDL_FRect& rect, Color color) {
    SDL_Color c = ToSdlColor(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
}

void Renderer::DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, Color tint, float angle,
                           const SDL_FPoint* center, SDL_RendererFlip flip) {
    if (!texture || dst.w == 0.0f || dst.h == 0.0f) return;
    SDL_Color c = ToSdlColor(tint);
    if (c.a == 0) return;
    // The mods stay on the texture between draws, so they are set again here, even for white;
    // otherwise a shared texture would keep its last tint.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (std::fabs(angle) < 0.01f && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        return;
    }
    if (std::fabs(angle) < 0.01f) {
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0.0, nullptr, flip);
        return;
    }
    // Turned: two textured triangles. In software this costs a fraction of SDL's rotating copy,
    // which builds a turned copy of the texture for every draw.
    SDL_FPoint pivot = center ? SDL_FPoint{dst.x + center->x, dst.y + center->y}
                              : SDL_FPoint{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
    float rad = angle * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    // Flipping swaps texture coordinates and leaves the corners alone: a horizontal flip gives u0
    // = 1 and u1 = 0.
    float u0 = (flip & SDL_FLIP_HORIZONTAL) ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float v0 = (flip & SDL_FLIP_VERTICAL) ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const float corners[4][4] = {{dst.x, dst.y, u0, v0},
                                 {dst.x + dst.w, dst.y, u1, v0},
                                 {dst.x + dst.w, dst.y + dst.h, u1, v1},
                                 {dst.x, dst.y + dst.h, u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // The corner is turned about the pivot: at 90 degrees, one 10 pixels right of it (10, 0)
        // moves to (0, 10), straight below.
        float dx = corners[i][0] - pivot.x, dy = corners[i][1] - pivot.y;
        // Clockwise on screen (y down), as SDL's angles go.
        v[i].position = {pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs};
        v[i].color = c;
        v[i].tex_coord = {corners[i][2], corners[i][3]};
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    // The tint rides on the vertices here.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer_, texture, v, 4, kQuad, 6);
}

void Renderer::DrawSprite(const Sprite& sprite, const SDL_FRect& dst, Color tint, float angle,
                          const SDL_FPoint* center, SDL_RendererFlip flip) {
    // The texture is requested for the drawn size in pixels; a null one makes DrawTexture do
    // nothing.
    SDL_Texture* t = sprites_->Texture(sprite.Path, dst.w, dst.h);
    DrawTexture(t, dst, tint, angle, center, flip);
}

void Renderer::DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                            const std::vector<int>& indices) {
    if (vertices.empty()) return;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    // Without indices SDL takes the vertices three by three as triangles; without a texture they
    // are filled with their own colours.
    SDL_RenderGeometry(renderer_, texture, vertices.data(), int(vertices.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

SDL_Texture* Renderer::SoftCircle() {
    // Made on first use. A failed attempt leaves null behind, so the next call tries again.
    if (softCircle_) return softCircle_;
    constexpr int kSize = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres map to -1..1 across the texture: column 0 gives about -0.984 and
            // column 63 about 0.984.
            float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Solid in the middle, then a smooth fall to nothing at the rim.
            float a = d < 0.5f ? 1.0f : Clamp01(1.0f - (d - 0.5f) / 0.5f);
            // Smoothstep flattens both ends of the fall: at d = 0.6, a is 0.8 and becomes 0.896;
            // at d = 0.75 it stays 0.5.
            a = a * a * (3.0f - 2.0f * a);
            uint8_t* p = px + y * s->pitch + x * 4;
            // White even where transparent, so linear filtering does not darken the rim and the
            // vertex colour alone sets the hue.
            p[0] = p[1] = p[2] = 255;
            p[3] = ToByte(a);
        }
    softCircle_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (softCircle_) {
        SDL_SetTextureBlendMode(softCircle_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(softCircle_, SDL_ScaleModeLinear);
    }
    return softCircle_;
}

Image Renderer::ReadPixels() {
    Image img;
    img.Width = width_;
    img.Height = height_;
    img.Pixels.resize(size_t(width_) * size_t(height_) * 4);
    // SDL batches draw calls; without the flush the latest ones could be absent from the surface
    // read below.
    SDL_RenderFlush(renderer_);
    if (surface_) {
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        // Rows are packed to width * 4 bytes here, whatever the surface's pitch, which is the
        // layout WritePng expects.
        SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                          SDL_PIXELFORMAT_RGBA32, img.Pixels.data(), width_ * 4);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        return img;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.Pixels.data(), width_ * 4) !=
        0) {
        log::ErrorF("render", "cannot read the frame back: {}", SDL_GetError());
        // An empty image marks the failure, and WritePng refuses it.
        return {};
    }
    return img;
}

bool Renderer::WritePng(const Image& image, const std::string& path) {
    if (image.Empty()) return false;
    // The surface borrows the image's pixels rather than copying them, so the image must outlive
    // it, and freeing the surface leaves them alone.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Pixels.data()), image.Width,
                                           image.Height, 32, image.Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) log::ErrorF("render", "cannot write the screenshot \"{}\": {}", path, IMG_GetError());
    return rc == 0;
}

bool Renderer::SavePng(const std::string& path) {
    // Offscreen, the surface still holds the last frame, so it is written at once. A window's shot
    // waits for the next drawn frame: true then means queued, and a later write error appears just
    // in the log.
    if (IsOffscreen()) return WritePng(ReadPixels(), path);
    pendingShots_.push_back(path);
    return true;
}

}  // namespace engine
