/*
 * Reads pictures from disk, remembers their size or their failure, and hands out textures to suit
 * each draw. Texture gets the source record from Load, then looks in the texture map under the
 * path and raster width, and makes and stores a texture on a miss. Uses are stamped with the frame
 * number last given to EndFrame, which also sweeps out stale SVG textures. The cache owns the
 * textures, so callers must not destroy them or keep them across frames.
 */
#include "engine/render/sprite_cache.h"

#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kEvictAfterFrames = 600;  // about ten seconds at 60 frames a second
constexpr int kSweepEvery = 60;

bool EndsWithSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // The cast matters: tolower is undefined for negative values, which a plain char can hold in a
    // non-ASCII path.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}

SpriteCache::~SpriteCache() {
    Reset(nullptr);
}

// Call this while the old SDL renderer still exists: destroying a renderer frees its textures, and
// the loop here would then free them again. Sources are kept, so SVGs are rasterised again from
// memory.
void SpriteCache::Reset(SDL_Renderer* renderer) {
    for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
    textures_.clear();
    renderer_ = renderer;
    frame_ = 0;
}

void SpriteCache::DropAll() {
    for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
    textures_.clear();
    // Unlike Reset, this forgets the sources too, which is what makes Load go back to the disk.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->second.failed)
            ++it;
        else
            it = sources_.erase(it);
    }
}

std::string SpriteCache::Resolve(const std::string& path) const {
    // With the root "art", "hero.svg" becomes "art/hero.svg", while "/tmp/hero.svg" is returned as
    // it is.
    if (assetsRoot_.empty() || (!path.empty() && path[0] == '/')) return path;
    return assetsRoot_ + "/" + path;
}

int SpriteCache::BucketSize(float pixels) {
    // The small slack keeps float noise from costing a whole step: 64.0005 counts as 64, not 65.
    // For 100, the power of two is 64 and the step 8, giving 104; for 300 they are 256 and 32,
    // giving 320.
    int px = std::max(1, int(std::ceil(pixels - 1e-3f)));
    px = std::min(px, kMaxRasterSize);
    int step = 8;
    if (px > 64) {
        int pow2 = 1;
        while (pow2 * 2 <= px) pow2 *= 2;
        step = pow2 / 8;
    }
    return std::min(kMaxRasterSize, (px + step - 1) / step * step);
}

SpriteCache::Source& SpriteCache::Load(const std::string& path) {
    Source& s = sources_[path];
    if (s.loaded) return s;
    // Set before reading, so a failed file is remembered as well and later calls return the same
    // record without touching the disk. The returned reference survives later insertions, as
    // std::map does not move its elements.
    s.loaded = true;
    std::string full = Resolve(path);
    s.svg = EndsWithSvg(path);
    SDL_Surface* native = nullptr;
    if (s.svg) {
        std::ifstream in(full, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            s.bytes = ss.str();
            SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), int(s.bytes.size()));
            native = IMG_LoadSVG_RW(rw);
            SDL_RWclose(rw);
        }
    } else {
        native = IMG_Load(full.c_str());
    }
    if (!native) {
        s.failed = true;
        log::ErrorF("render", "cannot load sprite \"{}\": {}", full, SDL_GetError());
        return s;
    }
    s.width = native->w;
    s.height = native->h;
    // Without a renderer the size is still recorded, and Texture uploads the bitmap once there is
    // one.
    if (!s.svg && renderer_) {
        // A bitmap has only one size: keep it as its one texture.
        if (SDL_Texture* t = Upload(native)) textures_[{path, 0}] = {t, frame_};
    }
    SDL_FreeSurface(native);
    return s;
}

SDL_Texture* SpriteCache::Upload(SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        log::ErrorF("render", "cannot create a texture: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

Vec2 SpriteCache::NativePixelSize(const std::string& path) {
    if (path.empty()) return {};
    Source& s = Load(path);
    return s.failed ? Vec2{} : Vec2{float(s.width), float(s.height)};
}

Vec2 SpriteCache::NativeWorldSize(const Sprite& sprite) {
    Vec2 px = NativePixelSize(sprite.Path);
    // A zero or negative value falls back to 100, which also avoids dividing by zero; 200 x 100
    // pixels then measure 2 x 1 units.
    float ppu = sprite.PixelsPerUnit > 0.0f ? sprite.PixelsPerUnit : 100.0f;
    return px / ppu;
}

SDL_Texture* SpriteCache::Texture(const std::string& path, float drawWidth, float drawHeight) {
    if (path.empty() || !renderer_) return nullptr;
    Source& s = Load(path);
    if (s.failed || s.width <= 0 || s.height <= 0) return nullptr;
    if (!s.svg) {
        auto it = textures_.find({path, 0});
        // Reset empties the texture map but leaves the source marked as loaded, so Load will not
        // upload the bitmap again and it has to be read here.
        if (it == textures_.end()) {
            SDL_Surface* native = IMG_Load(Resolve(path).c_str());
            SDL_Texture* t = native ? Upload(native) : nullptr;
            SDL_FreeSurface(native);
            if (!t) return nullptr;
            it = textures_.emplace(std::make_pair(path, 0), Entry{t, frame_}).first;
        }
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    // Keep the aspect of the document and cover the larger of the two wanted scales; a stretched
    // draw then only ever shrinks the texture.
    float scale = std::max(std::fabs(drawWidth) / float(s.width), std::fabs(drawHeight) / float(s.height));
    // A 100 x 50 document drawn at 150 x 100 needs scales 1.5 and 2; the larger gives 200 pixels,
    // which the bucket rounds up to 208.
    int width = BucketSize(float(s.width) * scale);
    auto key = std::make_pair(path, width);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), int(s.bytes.size()));
    // A height of 0 lets SDL_image work it out from the width and the document's aspect.
    SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    if (!raster) {
        log::ErrorF("render", "cannot rasterise sprite \"{}\" at {} px: {}", Resolve(path), width,
                    SDL_GetError());
        // Marks the whole picture as failed, so later calls return early instead of rasterising
        // and logging every frame.
        s.failed = true;
        return nullptr;
    }
    SDL_Texture* t = Upload(raster);
    SDL_FreeSurface(raster);
    if (t) textures_[key] = {t, frame_};
    return t;
}

void SpriteCache::EndFrame(int frame) {
    frame_ = frame;
    // A texture last stamped 100 passes the limit after frame 700 and is released by the next
    // sweep, at frame 720.
    if (frame % kSweepEvery != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Bitmaps (width 0) stay: they cannot be made again at another size anyway.
        if (it->first.second != 0 && frame - it->second.lastUsed > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
