#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using engine::SpriteRenderer;
using engine::Vec2;
using render_test::Near;
using render_test::Rgb;

class SpriteDrawing : public render_test::RenderFixture {
  protected:
    SpriteRenderer& Add(const char* path, Vec2 at, int order = 0, Color tint = Color::White()) {
        auto& o = eng.CreateObject(path);
        o.SetPosition(at);
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.Sprite = engine::Sprite("test/" + std::string(path));
        sr.SortingOrder = order;
        sr.Color = tint;
        return sr;
    }
    void ExpectPixel(const engine::Image& img, Vec2 world, engine::Rgba8 want, const char* what) {
        engine::Rgba8 got = AtWorld(img, renderer->WorldView(), world);
        EXPECT_TRUE(Near(got, want)) << what << " at (" << world.x << "," << world.y << "): got "
                                     << render_test::Describe(got) << ", want "
                                     << render_test::Describe(want);
    }
};

TEST_F(SpriteDrawing, CirclesShowTheirColoursWhereTheyStandAndBackgroundElsewhere) {
    // Each circle is 100 native pixels at 100 per unit: one world unit, 40 screen pixels across.
    Add("circle_red.svg", {-1, 2});
    Add("circle_green.svg", {1, 0});
    Add("circle_blue.svg", {0, -2});
    engine::Image img = Frame();
    ASSERT_EQ(img.Width, 200);
    ASSERT_EQ(img.Height, 400);

    ExpectPixel(img, {-1, 2}, Rgb(255, 0, 0), "red centre");
    ExpectPixel(img, {-1 + 0.4f, 2}, Rgb(255, 0, 0), "red inside its rim");
    ExpectPixel(img, {1, 0}, Rgb(0, 255, 0), "green centre");
    ExpectPixel(img, {1, -0.4f}, Rgb(0, 255, 0), "green inside its rim");
    ExpectPixel(img, {0, -2}, Rgb(0, 0, 255), "blue centre");
    // Just outside a circle, and the corner of its square box (a disc leaves the corners empty).
    ExpectPixel(img, {-1 + 0.6f, 2}, kBackground, "right of red");
    ExpectPixel(img, {1 + 0.45f, 0.45f}, kBackground, "corner of green's box");
    ExpectPixel(img, {0, 0}, kBackground, "between circles");
    EXPECT_TRUE(Near(img.At(0, 0), kBackground));
    EXPECT_TRUE(Near(img.At(199, 399), kBackground));
    EXPECT_EQ(renderer->DrawnLastFrame(), 3);
}

TEST_F(SpriteDrawing, SortingOrderDecidesOverlapWhateverTheCreationOrder) {
    Add("circle_red.svg", {0, 0}, 5);
    Add("circle_blue.svg", {0, 0}, 1);
    Add("circle_green.svg", {1.5f, 0}, 0);
    Add("circle_white.svg", {1.5f, 0}, 0, Color::Hex(0xFFFF00));  // same order: the later one covers
    engine::Image img = Frame();
    ExpectPixel(img, {0, 0}, Rgb(255, 0, 0), "higher order on top");
    ExpectPixel(img, {1.5f, 0}, Rgb(255, 255, 0), "equal order, created later on top");
}

TEST_F(SpriteDrawing, SortingLayerComesBeforeOrder) {
    auto& low = Add("circle_red.svg", {0, 0}, 100);
    low.SortingLayer = 0;
    auto& high = Add("circle_blue.svg", {0, 0}, -100);
    high.SortingLayer = 1;
    ExpectPixel(Frame(), {0, 0}, Rgb(0, 0, 255), "higher layer on top");
}

TEST_F(SpriteDrawing, DisabledAndInactiveSpritesAreNotDrawn) {
    auto& red = Add("circle_red.svg", {-1, 0});
    auto& blue = Add("circle_blue.svg", {1, 0});
    red.SetEnabled(false);
    blue.GetObject().SetActive(false);
    engine::Image img = Frame();
    ExpectPixel(img, {-1, 0}, kBackground, "disabled");
    ExpectPixel(img, {1, 0}, kBackground, "inactive");
    EXPECT_EQ(renderer->DrawnLastFrame(), 0);
    red.SetEnabled(true);
    ExpectPixel(Frame(), {-1, 0}, Rgb(255, 0, 0), "enabled again");
}

TEST_F(SpriteDrawing, TintMultipliesAndAlphaBlendsOverTheBackground) {
    Add("circle_white.svg", {-1, 0}, 0, Color::Hex(0x3D8BFF));
    Add("circle_white.svg", {1, 0}, 0, Color(1, 1, 1, 0.5f));
    // Turned sprites take another drawing path; the tint must follow them there.
    Add("circle_white.svg", {-1, 2}, 0, Color::Hex(0x9B5CFF)).GetObject().SetRotation(45);
    Add("circle_white.svg", {1, 2}, 0, Color(1, 1, 1, 0.5f)).GetObject().SetRotation(30);
    engine::Image img = Frame();
    ExpectPixel(img, {-1, 0}, Rgb(0x3D, 0x8B, 0xFF), "tinted");
    ExpectPixel(img, {1, 0}, Rgb((255 + 20) / 2, (255 + 30) / 2, (255 + 40) / 2), "half transparent");
    ExpectPixel(img, {-1, 2}, Rgb(0x9B, 0x5C, 0xFF), "turned and tinted");
    ExpectPixel(img, {1, 2}, Rgb((255 + 20) / 2, (255 + 30) / 2, (255 + 40) / 2), "turned, half transparent");
}

TEST_F(SpriteDrawing, SizeScaleFlipAndRotationComeFromTheComponentAndTransform) {
    // The picture is 2:1, red on its left half and blue on its right: 2 x 1 world units natively.
    Add("halves_red_blue.svg", {0, 3});
    auto& flipped = Add("halves_red_blue.svg", {0, 1});
    flipped.FlipX = true;
    auto& turned = Add("halves_red_blue.svg", {0, -1});
    turned.GetObject().SetRotation(90);  // counter-clockwise: the left (red) half points down
    auto& sized = Add("halves_red_blue.svg", {0, -3.5f});
    sized.Size = {4, 1};
    sized.GetObject().SetLocalScale({0.5f, 1});  // 2 units wide again, from an explicit size
    engine::Image img = Frame();

    ExpectPixel(img, {-0.5f, 3}, Rgb(255, 0, 0), "left half");
    ExpectPixel(img, {0.5f, 3}, Rgb(0, 0, 255), "right half");
    ExpectPixel(img, {1.2f, 3}, kBackground, "beyond its native width");
    ExpectPixel(img, {-0.5f, 1}, Rgb(0, 0, 255), "flipped left");
    ExpectPixel(img, {0.5f, 1}, Rgb(255, 0, 0), "flipped right");
    ExpectPixel(img, {0, -1.6f}, Rgb(255, 0, 0), "turned: red below");
    ExpectPixel(img, {0, -0.4f}, Rgb(0, 0, 255), "turned: blue above");
    ExpectPixel(img, {0.7f, -1}, kBackground, "turned: narrow now");
    ExpectPixel(img, {-0.8f, -3.5f}, Rgb(255, 0, 0), "sized left");
    ExpectPixel(img, {0.8f, -3.5f}, Rgb(0, 0, 255), "sized right");
    ExpectPixel(img, {1.3f, -3.5f}, kBackground, "sized: scale applied");
}

TEST_F(SpriteDrawing, ASpriteIsRasterisedOncePerSizeBucket) {
    auto& sr = Add("circle_white.svg", {0, 0});
    Frame();
    size_t afterFirst = renderer->Sprites().TextureCount();
    EXPECT_EQ(afterFirst, 1u);
    // 40 px and 35 px fall in one bucket; 80 px needs another picture.
    sr.GetObject().SetLocalScale({35.0f / 40.0f, 35.0f / 40.0f});
    Frame();
    EXPECT_EQ(renderer->Sprites().TextureCount(), 1u);
    sr.GetObject().SetLocalScale({2, 2});
    Frame();
    EXPECT_EQ(renderer->Sprites().TextureCount(), 2u);
}

TEST(SpriteBuckets, RoundUpByAtMostAnEighth) {
    struct Case {
        float want;
        int bucket;
    } cases[] = {{0.2f, 8}, {1, 8},     {8, 8},     {8.5f, 16}, {40, 40},   {41.5f, 48}, {64, 64},
                 {65, 72},  {100, 104}, {128, 128}, {129, 144}, {300, 320}, {5000, 2048}};
    for (auto c : cases) EXPECT_EQ(engine::SpriteCache::BucketSize(c.want), c.bucket) << c.want;
    for (float px = 1; px < 2000; px += 7.3f) {
        int b = engine::SpriteCache::BucketSize(px);
        EXPECT_GE(b, px);
        EXPECT_LE(b, std::max(px * 1.125f, px + 8.0f)) << px;
    }
}

TEST_F(SpriteDrawing, AMissingPictureIsReportedOnceAndDrawsNothing) {
    int errors = 0;
    int id = engine::log::AddListener([&](engine::log::Level lv, std::string_view, std::string_view msg) {
        if (lv == engine::log::Level::Error && msg.find("no_such.svg") != std::string_view::npos) ++errors;
    });
    Add("no_such.svg", {0, 0});
    engine::Image img = Frame();
    Frame();
    engine::log::RemoveListener(id);
    EXPECT_EQ(errors, 1);
    ExpectPixel(img, {0, 0}, kBackground, "nothing drawn");
}

TEST_F(SpriteDrawing, TheCameraPositionAndSizeMoveTheView) {
    Add("circle_red.svg", {2, 1});
    camera->GetObject().SetPosition({2, 1});
    camera->OrthographicSize = 2.5f;  // 80 px per unit: the circle is 80 px across
    engine::Image img = Frame();
    EXPECT_TRUE(Near(img.At(100, 200), Rgb(255, 0, 0)));
    EXPECT_TRUE(Near(img.At(100 + 35, 200), Rgb(255, 0, 0)));
    EXPECT_TRUE(Near(img.At(100 + 45, 200), kBackground));
}

}  // namespace
