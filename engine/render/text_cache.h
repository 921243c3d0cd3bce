// Fonts by pixel size and rendered glyph runs. A run is rendered once in white and tinted when it is
// drawn, so one texture serves a label in every colour; runs unused for a while are released.
// Also holds the named sprite sets that rich text's <sprite=N> tags draw from.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

// The font every text is drawn in is looked for beside the art first ("<assets>/fonts/<name>", where
// an install puts its copy), then where the system keeps it (Debian's fonts-dejavu-core). The font is
// never part of the source tree.
std::string SystemFontPath();
// The places FindFont looks at, in order; only the system's copy when assetsRoot is empty.
std::vector<std::string> FontPlaces(const std::string& assetsRoot,
                                    const std::string& systemFont = SystemFontPath());
// The first of FontPlaces that is a file. Throws std::runtime_error naming every place otherwise.
std::string FindFont(const std::string& assetsRoot, const std::string& systemFont = SystemFontPath());

class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The font file used for every size (the system's copy unless told otherwise); changing it drops
    // what was rendered with the old one.
    void SetFontPath(std::string path);
    const std::string& FontPath() const { return fontPath_; }

    // The font at this pixel size (clamped to 1..kMaxFontSize), or nullptr when the font file cannot
    // be opened (logged once).
    TTF_Font* Font(int pixelSize);
    static constexpr int kMaxFontSize = 512;

    struct Run {
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
    };
    // The white texture of one line of text at a pixel size; an empty run for empty text or no font.
    Run GetRun(const std::string& text, int pixelSize);

    void RegisterSpriteSet(const std::string& name, std::vector<Sprite> sprites);
    // nullptr for an unknown name.
    const std::vector<Sprite>* FindSpriteSet(const std::string& name) const;

    size_t RunCount() const { return runs_.size(); }
    size_t FontCount() const { return fonts_.size(); }
    // Releases every rendered run and open font size; they are made again when next drawn.
    void DropAll();
    void EndFrame(int frame);
    void Reset(SDL_Renderer* renderer);

  private:
    struct Entry {
        Run run;
        int lastUsed = 0;
    };
    void DropRuns();

    SDL_Renderer* renderer_;
    std::string fontPath_;
    bool fontFailed_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, Entry> runs_;
    std::map<std::string, std::vector<Sprite>> spriteSets_;
    int frame_ = 0;
};

}  // namespace engine
