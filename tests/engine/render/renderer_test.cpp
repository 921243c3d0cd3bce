#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using render_test::Near;
using render_test::Rgb;

class Frames : public render_test::RenderFixture {};

// Fills the whole screen in one colour, or throws when asked to.
class Flood : public engine::Drawable {
  public:
    Color Fill = Color::White();
    bool Throw = false;
    void Draw(engine::Renderer& r, const engine::View& v) override {
        if (Throw) throw std::runtime_error("flood broke");
        r.FillRect({0, 0, float(v.Width), float(v.Height)}, Fill);
    }
};

TEST_F(Frames, OverlayPassesDrawAboveTheWorldInTheirOrder) {
    auto& f = eng.CreateObject("flood").AddComponent<Flood>();
    f.SortingOrder = 1000;
    f.Fill = Color::Hex(0x00FF00);
    std::vector<int> ran;
    renderer->AddOverlayPass(
        [&](engine::Renderer& r) {
            ran.push_back(2);
            r.FillRect({0, 0, 50, 50}, Color::Hex(0x0000FF));
        },
        10);
    int first = renderer->AddOverlayPass(
        [&](engine::Renderer& r) {
            ran.push_back(1);
            r.FillRect({0, 0, 100, 100}, Color::Hex(0xFF0000));
        },
        -5);
    engine::Image img = Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Near(img.At(10, 10), Rgb(0, 0, 255)));    // the later pass covers the earlier one
    EXPECT_TRUE(Near(img.At(75, 75), Rgb(255, 0, 0)));    // an overlay covers the world
    EXPECT_TRUE(Near(img.At(150, 300), Rgb(0, 255, 0)));  // the world shows where no pass drew

    renderer->RemoveOverlayPass(first);
    ran.clear();
    img = Frame();
    EXPECT_EQ(ran, (std::vector<int>{2}));
    EXPECT_TRUE(Near(img.At(75, 75), Rgb(0, 255, 0)));
}

TEST_F(Frames, AFailingDrawableIsLoggedAndTheRestStillDraw) {
    auto& bad = eng.CreateObject("bad").AddComponent<Flood>();
    bad.Throw = true;
    bad.SortingOrder = 5;
    auto& good = eng.CreateObject("good").AddComponent<Flood>();
    good.Fill = Color::Hex(0xFFFFFF);
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level lv, std::string_view, std::string_view msg) {
        if (lv == engine::log::Level::Error) errors.emplace_back(msg);
    });
    engine::Image img = Frame();
    engine::log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("flood broke"), std::string::npos);
    EXPECT_TRUE(Near(img.At(100, 100), Rgb(255, 255, 255)));
}

TEST_F(Frames, WithoutACameraTheFrameIsTheClearColourAndNothingOfTheWorld) {
    eng.CreateObject("flood").AddComponent<Flood>();
    camera->SetEnabled(false);
    renderer->ClearColor = Color::Hex(0x102030);
    engine::Image img = Frame();
    EXPECT_TRUE(Near(img.At(100, 200), Rgb(0x10, 0x20, 0x30)));
    EXPECT_EQ(renderer->DrawnLastFrame(), 0);
    EXPECT_FALSE(renderer->HasWorldView());
}

TEST_F(Frames, SavePngWritesTheLastFrame) {
    auto& o = eng.CreateObject("red");
    o.AddComponent<engine::SpriteRenderer>().Sprite = "test/circle_red.svg";
    Frame();
    std::string path =
        (std::filesystem::temp_directory_path() /
         ("chainpaw_shot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
          std::to_string(reinterpret_cast<uintptr_t>(this)) + ".png"))
            .string();
    ASSERT_TRUE(renderer->SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 200);
    EXPECT_EQ(rgba->h, 400);
    auto px = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return engine::Rgba8{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(px(100, 200), Rgb(255, 0, 0)));
    EXPECT_TRUE(Near(px(5, 5), kBackground));
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);
}

TEST_F(Frames, SavePngIntoAMissingFolderFailsAndSaysSo) {
    Frame();
    int errors = 0;
    int id = engine::log::AddListener([&](engine::log::Level lv, std::string_view, std::string_view) {
        if (lv == engine::log::Level::Error) ++errors;
    });
    EXPECT_FALSE(renderer->SavePng("/nonexistent-dir-for-chainpaw/shot.png"));
    engine::log::RemoveListener(id);
    EXPECT_EQ(errors, 1);
}

TEST_F(Frames, ResizingTheOffscreenTargetChangesTheScreenAndKeepsDrawing) {
    auto& o = eng.CreateObject("red");
    o.AddComponent<engine::SpriteRenderer>().Sprite = "test/circle_red.svg";
    Frame();
    renderer->Resize(300, 200);
    EXPECT_EQ(camera->PixelWidth(), 300);
    EXPECT_EQ(camera->PixelHeight(), 200);
    engine::Image img = Frame();
    ASSERT_EQ(img.Width, 300);
    ASSERT_EQ(img.Height, 200);
    // 20 px per unit now: the circle is 20 px across at the centre.
    EXPECT_TRUE(Near(img.At(150, 100), Rgb(255, 0, 0)));
    EXPECT_TRUE(Near(img.At(150 + 14, 100), kBackground));
    EXPECT_THROW(renderer->Resize(0, 10), std::invalid_argument);
}

TEST(RendererSetup, AnOffscreenRendererNeedsAPositiveSize) {
    EXPECT_THROW(engine::Renderer(0, 100), std::invalid_argument);
}

}  // namespace
