/*
 * Opens one font file at the pixel sizes asked for and keeps lines of text rendered with it as
 * textures. GetRun looks a run up by text and size, and on a miss takes the font from Font,
 * renders and stores the result. Runs belong to one SDL renderer and go when it changes or when
 * EndFrame finds them stale; fonts do not depend on it and stay open until DropAll, a new font
 * path or destruction. The sprite sets are a plain lookup by name.
 */
#include "engine/render/text_cache.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kEvictAfterFrames = 300;
constexpr int kSweepEvery = 30;
}  // namespace

std::string SystemFontPath() {
    return CHAINPAW_SYSTEM_FONT;
}

std::vector<std::string> FontPlaces(const std::string& assetsRoot, const std::string& systemFont) {
    std::vector<std::string> places;
    if (!assetsRoot.empty()) {
        // Only the file name is carried over: "/sys/Sans.ttf" with the root "art" gives
        // "art/fonts/Sans.ttf" first, then "/sys/Sans.ttf".
        const std::string name = std::filesystem::path(systemFont).filename().string();
        places.push_back((std::filesystem::path(assetsRoot) / "fonts" / name).string());
    }
    places.push_back(systemFont);
    return places;
}

std::string FindFont(const std::string& assetsRoot, const std::string& systemFont) {
    const std::vector<std::string> places = FontPlaces(assetsRoot, systemFont);
    std::string looked;
    for (const std::string& place : places) {
        // With an error code, a place that cannot be examined counts as not found and the search
        // goes on, instead of is_regular_file throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(place, ec)) return place;
        looked += (looked.empty() ? "" : " and ") + place;
    }
    throw std::runtime_error("no font to draw text with: looked for " + looked);
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer), fontPath_(SystemFontPath()) {
    if (TTF_Init() != 0) log::ErrorF("render", "cannot start the font library: {}", TTF_GetError());
}

TextCache::~TextCache() {
    DropRuns();
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    TTF_Quit();
}

void TextCache::DropRuns() {
    for (auto& [key, e] : runs_)
        if (e.run.Texture) SDL_DestroyTexture(e.run.Texture);
    // Entries for text that could not be rendered hold no texture but are dropped here as well, so
    // that text is tried again.
    runs_.clear();
}

void TextCache::DropAll() {
    DropRuns();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

// Call this while the old SDL renderer still exists, since destroying it would already have freed
// the run textures.
void TextCache::Reset(SDL_Renderer* renderer) {
    DropRuns();
    renderer_ = renderer;
    frame_ = 0;
}

void TextCache::SetFontPath(std::string path) {
    if (path == fontPath_) return;
    DropAll();
    fontPath_ = std::move(path);
    // A new file deserves a fresh try; this is the one place where an earlier failure to open is
    // forgotten.
    fontFailed_ = false;
}

TTF_Font* TextCache::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxFontSize);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // One failure stops further opening at every size, so a missing font is logged once rather
    // than for each size.
    if (fontFailed_) return nullptr;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        fontFailed_ = true;
        log::ErrorF("render", "cannot open the font \"{}\": {}", fontPath_, TTF_GetError());
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

TextCache::Run TextCache::GetRun(const std::string& text, int pixelSize) {
    if (text.empty() || !renderer_) return {};
    // Clamped before the key is built, so sizes 600 and 512 share one run.
    pixelSize = std::clamp(pixelSize, 1, kMaxFontSize);
    auto key = std::make_pair(text, pixelSize);
    if (auto it = runs_.find(key); it != runs_.end()) {
        it->second.lastUsed = frame_;
        // The caller gets a copy of the record, but the texture stays the cache's and must not be
        // destroyed by the caller.
        return it->second.run;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return {};
    Run run;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
        run.Texture = SDL_CreateTextureFromSurface(renderer_, s);
        run.Width = s->w;
        run.Height = s->h;
        SDL_FreeSurface(s);
    }
    if (run.Texture) {
        SDL_SetTextureBlendMode(run.Texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(run.Texture, SDL_ScaleModeLinear);
    } else {
        // Kept as an empty entry, so a label that cannot be drawn is reported once, not every frame.
        log::ErrorF("render", "cannot render text \"{}\": {}", text, TTF_GetError());
        run = {};
    }
    runs_[key] = {run, frame_};
    return run;
}

void TextCache::RegisterSpriteSet(const std::string& name, std::vector<Sprite> sprites) {
    // Registering a name again replaces its pictures.
    spriteSets_[name] = std::move(sprites);
}

const std::vector<Sprite>* TextCache::FindSpriteSet(const std::string& name) const {
    auto it = spriteSets_.find(name);
    return it == spriteSets_.end() ? nullptr : &it->second;
}

void TextCache::EndFrame(int frame) {
    frame_ = frame;
    if (frame % kSweepEvery != 0) return;
    for (auto it = runs_.begin(); it != runs_.end();) {
        // A run last stamped 100 is released at frame 420, the first sweep more than 300 frames
        // later.
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            if (it->second.run.Texture) SDL_DestroyTexture(it->second.run.Texture);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
