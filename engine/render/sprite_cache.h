// Turns sprite pictures into textures. An SVG is rasterised at the size it is drawn at, rounded up
// to a size bucket so small changes of size (an animation, a resize) reuse the same texture; other
// image files are loaded once at their own size. Textures unused for a while are released.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The folder relative sprite paths are taken from; empty (the default) takes them as given. The
    // app sets it to where it found its art.
    void SetAssetsRoot(std::string root) { assetsRoot_ = std::move(root); }
    const std::string& AssetsRoot() const { return assetsRoot_; }
    std::string Resolve(const std::string& path) const;

    // The picture's own size in pixels (an SVG's document size); {0, 0} when it cannot be read.
    Vec2 NativePixelSize(const std::string& path);
    // The sprite's own size in world units: native pixels / pixels per unit.
    Vec2 NativeWorldSize(const Sprite& sprite);

    // A texture good for drawing the picture at drawWidth x drawHeight pixels, or nullptr when the
    // file cannot be read (logged once per file). The texture may be somewhat larger than asked.
    SDL_Texture* Texture(const std::string& path, float drawWidth, float drawHeight);

    // The pixel size an SVG is rasterised at for a wanted size: up to 64 px in 8 px steps, above
    // that in steps of an eighth of the power of two below, so it is at most 12.5 % larger.
    static int BucketSize(float pixels);
    static constexpr int kMaxRasterSize = 2048;

    size_t TextureCount() const { return textures_.size(); }
    // Called once a frame by the renderer: releases textures not used in the last few seconds.
    void EndFrame(int frame);
    // Releases every texture and moves to another SDL renderer (the offscreen target was resized).
    void Reset(SDL_Renderer* renderer);
    // Releases every texture and every picture read from disk; all are read again when next drawn.
    // Files that could not be read stay known as such, so they are not reported again.
    void DropAll();
    size_t SourceCount() const { return sources_.size(); }

  private:
    struct Source {
        bool loaded = false;
        bool failed = false;
        bool svg = false;
        std::string bytes;  // the SVG document, kept so each rasterisation skips the disk
        int width = 0, height = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int lastUsed = 0;
    };

    Source& Load(const std::string& path);
    SDL_Texture* Upload(SDL_Surface* surface);

    SDL_Renderer* renderer_;
    std::string assetsRoot_;
    std::map<std::string, Source> sources_;
    std::map<std::pair<std::string, int>, Entry> textures_;  // (path, raster width); width 0 = native
    int frame_ = 0;
};

}  // namespace engine
