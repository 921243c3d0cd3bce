// The lobby shows each stage of the shipped table with its own picture, and its cleared picture once
// the stage is won. Every picture the stage data names must be a file the sprite loader reads and
// draws at the lobby's size, with nothing the SVG rasteriser would quietly leave out, and no two
// pictures may look alike: not the same file, not the same shapes in other colours. Set
// CHAINPAW_STAGE_SHOTS to a folder to keep the drawn pictures as PNG files for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "game/reading/data_root.h"
#include "game/data/game_data_loader.h"

namespace fs = std::filesystem;

namespace {

// About the size a stage item shows its picture at on a 1080-wide screen: 300 px, 4:3.
constexpr int kArtW = 300, kArtH = 225;
// Shows through wherever a picture leaves its box uncovered.
constexpr engine::Rgba8 kUncovered{255, 0, 255, 255};

struct StageArt {
    std::string what;  // "stage 3 cleared", for messages
    std::string path;  // relative to assets/, as the data names it
};

std::vector<StageArt> ShippedStageArt(const game::GameData& data) {
    std::vector<StageArt> art;
    const auto& stages = data.StageTable.Stages;
    for (size_t i = 0; i < stages.size(); ++i) {
        art.push_back({"stage " + std::to_string(i + 1), stages[i].ContentSprite});
        art.push_back({"stage " + std::to_string(i + 1) + " cleared", stages[i].ClearSprite});
    }
    // Never listed in the lobby, so it need not name any; what it names must be there all the same.
    if (!data.TestStage.ContentSprite.empty()) art.push_back({"test stage", data.TestStage.ContentSprite});
    if (!data.TestStage.ClearSprite.empty())
        art.push_back({"test stage cleared", data.TestStage.ClearSprite});
    return art;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Luminance in 0..255 of every pixel.
std::vector<int> Luma(const engine::Image& img) {
    std::vector<int> l(img.Pixels.size() / 4);
    const uint8_t* p = img.Pixels.data();
    for (size_t i = 0; i < l.size(); ++i, p += 4) l[i] = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
    return l;
}

// Where the picture has an outline: a step in luminance to the right or below. A picture recoloured
// keeps its outlines where they were; another picture has them elsewhere.
struct Outlines {
    std::vector<uint8_t> edge;  // 1: a step at this pixel
    std::vector<uint8_t> near;  // 1: a step within two pixels
    int count = 0;
};

Outlines FindOutlines(const engine::Image& img) {
    const int w = img.Width, h = img.Height;
    const std::vector<int> l = Luma(img);
    Outlines o;
    o.edge.assign(l.size(), 0);
    o.near.assign(l.size(), 0);
    auto at = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            int step = std::abs(l[at(x + 1, y)] - l[at(x, y)]) + std::abs(l[at(x, y + 1)] - l[at(x, y)]);
            if (step < 40) continue;
            o.edge[at(x, y)] = 1;
            ++o.count;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!o.edge[at(x, y)]) continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h) o.near[at(nx, ny)] = 1;
                }
        }
    return o;
}

// The share of a's outlines with none of b's close by.
double UnmatchedOutlines(const Outlines& a, const Outlines& b) {
    if (a.count == 0) return 0.0;
    int unmatched = 0;
    const uint8_t* edge = a.edge.data();
    const uint8_t* near = b.near.data();
    for (size_t i = 0; i < a.edge.size(); ++i) unmatched += edge[i] & (near[i] ^ 1);
    return double(unmatched) / double(a.count);
}

// The share of pixels whose colour differs noticeably.
double DifferentPixels(const engine::Image& a, const engine::Image& b) {
    int n = 0;
    const uint8_t* p = a.Pixels.data();
    const uint8_t* q = b.Pixels.data();
    for (size_t i = 0; i < a.Pixels.size(); i += 4)
        n += std::abs(p[i] - q[i]) + std::abs(p[i + 1] - q[i + 1]) + std::abs(p[i + 2] - q[i + 2]) > 48;
    return double(n) / double(a.Width * a.Height);
}

TEST(StageArt, EveryStageNamesPicturesThatTheSpriteLoaderDrawsAtTheLobbysSize) {
    const game::GameData data = game::LoadGameData(game::DefaultDataDirectory());
    const std::vector<StageArt> art = ShippedStageArt(data);

    engine::Engine eng;
    auto& renderer = eng.AddModule<engine::Renderer>(kArtW, kArtH);
    renderer.ClearColor = engine::Color(1, 0, 1, 1);
    renderer.SetAssetsRoot(game::DefaultAssetsDirectory());
    const fs::path assets = renderer.Sprites().AssetsRoot();
    const char* shots = std::getenv("CHAINPAW_STAGE_SHOTS");

    std::string drawing;  // the picture the overlay pass draws this frame
    renderer.AddOverlayPass([&](engine::Renderer& r) {
        r.DrawSprite(engine::Sprite(drawing), SDL_FRect{0, 0, float(kArtW), float(kArtH)},
                     engine::Color::White());
    });
    std::vector<std::string> loadErrors;
    const int listener =
        engine::log::AddListener([&](engine::log::Level level, std::string_view, std::string_view msg) {
            if (level == engine::log::Level::Error) loadErrors.emplace_back(msg);
        });

    std::set<std::string> paths, contents;
    std::vector<engine::Image> images;
    for (const StageArt& a : art) {
        SCOPED_TRACE(a.what + ": \"" + a.path + "\"");
        ASSERT_FALSE(a.path.empty());
        EXPECT_EQ(fs::path(a.path).extension(), ".svg");
        const fs::path file = assets / a.path;
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_TRUE(paths.insert(fs::weakly_canonical(file).string()).second) << "named twice";
        const std::string text = ReadAll(file);
        EXPECT_TRUE(contents.insert(text).second) << "the same picture as another one";
        // Elements the rasteriser does not draw: they would leave holes without a word.
        for (const char* unsupported : {"<text", "<use", "<image", "<filter", "<style", "<clipPath", "<mask",
                                        "<pattern", "<symbol", "<foreignObject", "<tspan"})
            EXPECT_EQ(text.find(unsupported), std::string::npos) << unsupported;

        // A stage item's picture slot is 4:3; a picture of another shape would be stretched.
        const engine::Vec2 native = renderer.Sprites().NativePixelSize(a.path);
        ASSERT_GT(native.x, 0.0f);
        EXPECT_NEAR(native.x / native.y, 4.0f / 3.0f, 0.01f);
        EXPECT_NE(renderer.Sprites().Texture(a.path, kArtW, kArtH), nullptr);

        drawing = a.path;
        eng.Frame(1.0f / 60.0f);
        engine::Image img = renderer.ReadPixels();
        ASSERT_EQ(img.Width, kArtW);
        int uncovered = 0;
        for (int y = 0; y < img.Height; ++y)
            for (int x = 0; x < img.Width; ++x) uncovered += img.At(x, y) == kUncovered;
        EXPECT_LT(uncovered, kArtW * kArtH / 100) << "the picture leaves its box uncovered";
        if (shots) renderer.SavePng((fs::path(shots) / (fs::path(a.path).stem().string() + ".png")).string());
        images.push_back(std::move(img));
    }
    engine::log::RemoveListener(listener);
    EXPECT_TRUE(loadErrors.empty()) << loadErrors.front();

    // Every pair, a stage's own two pictures included, differs in colour over a fair part of the
    // picture and in where its outlines run (a recoloured copy leaves about 5 % of its outlines
    // unmatched; different scenes leave a quarter or more).
    std::vector<Outlines> outlines;
    for (const engine::Image& img : images) outlines.push_back(FindOutlines(img));
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j) {
            SCOPED_TRACE(art[i].what + " and " + art[j].what);
            EXPECT_GT(DifferentPixels(images[i], images[j]), 0.08);
            EXPECT_GT(std::max(UnmatchedOutlines(outlines[i], outlines[j]),
                               UnmatchedOutlines(outlines[j], outlines[i])),
                      0.15);
        }
}

}  // namespace
