// The rendering module, on SDL2's renderer. It draws into a window (accelerated when the platform
// allows) or, headless, into an offscreen RGBA surface with SDL's software renderer, which needs no
// window and no display.
//
// Each frame (Engine::Render phase):
//   1. clear to the main camera's background colour
//   2. draw the world's active drawables by (SortingLayer, SortingOrder, creation order)
//   3. run the overlay passes (the UI draws there, above the world) by (order, registration)
//   4. present
// Screen coordinates are pixels from the top-left corner, y down; angles given to the drawing calls
// are clockwise on screen, as SDL has them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_cache.h"
#include "engine/render/view.h"

namespace engine {

class Engine;
class Window;
class Drawable;

struct Rgba8 {
    uint8_t R = 0, G = 0, B = 0, A = 0;
    bool operator==(const Rgba8&) const = default;
};

// A copy of a frame: Width x Height pixels, 4 bytes each in R, G, B, A order, rows top to bottom.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;

    bool Empty() const { return Pixels.empty(); }
    Rgba8 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
        const uint8_t* p = &Pixels[(size_t(y) * size_t(Width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

SDL_Color ToSdlColor(Color c);

class Renderer : public Module {
  public:
    // Draws into a window. Throws std::runtime_error when SDL can make no renderer for it.
    explicit Renderer(SDL_Window* window);
    explicit Renderer(Window& window);
    // Draws into an offscreen surface of width x height pixels. Throws std::runtime_error on failure.
    Renderer(int width, int height);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(Engine& engine) override;

    bool IsOffscreen() const { return surface_ != nullptr; }
    // The output size in pixels (a window's drawable size may exceed its size in window points).
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Offscreen only: a new surface of this size, as a phone rotating or a window resizing would give.
    // Cached textures are dropped. Ignored for a window, whose size follows the window.
    void Resize(int width, int height);
    // A point in window coordinates (mouse and touch events) in output pixels.
    Vec2 WindowToPixels(Vec2 windowPoint) const;

    SDL_Renderer* Sdl() const { return renderer_; }
    SpriteCache& Sprites() { return *sprites_; }
    TextCache& Text() { return *text_; }
    // Where relative sprite paths are looked up (SpriteCache::SetAssetsRoot); the host sets it.
    void SetAssetsRoot(std::string root) { sprites_->SetAssetsRoot(std::move(root)); }
    // Lets go of every texture, picture and font held for drawing (the system is short of memory);
    // the next frames make again what they draw.
    void DropCaches();

    // The clear colour when no camera is active.
    Color ClearColor = Color::Black();

    using OverlayPass = std::function<void(Renderer&)>;
    // Passes with a lower order run first; returns an id for RemoveOverlayPass.
    int AddOverlayPass(OverlayPass pass, int order = 0);
    void RemoveOverlayPass(int id);

    // The world view of the frame being drawn (or the last one).
    const View& WorldView() const { return view_; }
    bool HasWorldView() const { return hasView_; }
    int FrameCount() const { return frame_; }
    // A headless run that no one looks at skips the drawing; frames still count.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool Drawing() const { return drawing_; }
    // How many drawables the last frame drew.
    int DrawnLastFrame() const { return drawn_; }

    // --- screen-space drawing, for drawables and overlay passes ---
    void FillRect(const SDL_FRect& rect, Color color);
    void DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, Color tint, float angle = 0.0f,
                     const SDL_FPoint* center = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);
    // Draws a sprite stretched over dst, rasterised for that size. Nothing when it cannot be loaded.
    void DrawSprite(const Sprite& sprite, const SDL_FRect& dst, Color tint, float angle = 0.0f,
                    const SDL_FPoint* center = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);
    // Triangles in screen space; texture may be null for flat colours.
    void DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                      const std::vector<int>& indices);
    // A white disc whose alpha falls off toward its edge, for particles without a sprite.
    SDL_Texture* SoftCircle();

    // --- frame capture ---
    // Offscreen: the last frame. In a window: what the renderer holds now, which is the frame being
    // drawn when called from an overlay pass (after presenting, the contents are undefined).
    Image ReadPixels();
    // Writes the last frame as a PNG. Offscreen it is written at once and the result tells whether it
    // worked; in a window it is written from the next frame, right before presenting (true = queued).
    bool SavePng(const std::string& path);

  private:
    void CreateOffscreen(int width, int height);
    void RefreshSize();
    void DrawWorld(Engine& engine);
    bool WritePng(const Image& image, const std::string& path);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextCache> text_;
    SDL_Texture* softCircle_ = nullptr;
    int width_ = 0;
    int height_ = 0;

    struct Pass {
        int id;
        int order;
        OverlayPass fn;
    };
    std::vector<Pass> passes_;
    int nextPassId_ = 1;

    std::vector<Drawable*> drawables_;
    std::vector<std::string> pendingShots_;
    View view_;
    bool hasView_ = false;
    int frame_ = 0;
    bool drawing_ = true;
    int drawn_ = 0;
};

}  // namespace engine
