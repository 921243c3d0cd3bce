/*
 * Checks how anchors, pivots, offsets and scale turn into screen rectangles. The parameterized
 * suite runs one set of rects on several screen shapes, and the fixture tests then look at
 * nesting, local scale and the setters that work backwards from a wanted result. Anchors and
 * anchoredPosition count y upwards while screen rects count it downwards from the top, so the
 * expected values often subtract a positive offset.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

using engine::Rect;
using engine::Vec2;
using namespace engine::ui;

namespace {

// Compares with a small tolerance because the results pass through float scaling. The label tells
// apart the several rects checked in one test.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.w, want.w, 1e-3) << what;
    EXPECT_NEAR(got.h, want.h, 1e-3) << what;
}

struct ScreenCase {
    int w, h;
    float scale;      // expected canvas scale factor
    Vec2 canvasSize;  // expected canvas size in layout units
};

class CanvasScaling : public ui_test::UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// In the Expand-like default the smaller of the two ratios wins. For 1536 x 2048 they are 1536 /
// 1080 = 1.42 and 2048 / 1920 = 1.07, so the canvas is 1920 high and 1536 / 1.0667 = 1440 wide.
TEST_P(CanvasScaling, KeepsTheReferenceAreaVisibleAndScalesRects) {
    const ScreenCase c = GetParam();
    input.SetScreenSize(c.w, c.h);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5);
    EXPECT_NEAR(canvas.Size().x, c.canvasSize.x, 1e-2);
    EXPECT_NEAR(canvas.Size().y, c.canvasSize.y, 1e-2);
    // Pinned to the top-left corner.
    auto& corner = Rect(Root(), "corner", {50, 60, 200, 100});
    ExpectRect(corner.ScreenRect(), {50 * c.scale, 60 * c.scale, 200 * c.scale, 100 * c.scale}, "corner");
    // Stretched with 10-unit margins on every side.
    auto& panel = CreateUiObject(Root(), "panel");
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    // With stretched anchors sizeDelta is added to the anchor span, so -20 takes 20 units off each
    // dimension, and the centred pivot splits that into 10 per side.
    panel.sizeDelta = {-20, -20};
    ExpectRect(panel.ScreenRect(), {10 * c.scale, 10 * c.scale, c.w - 20 * c.scale, c.h - 20 * c.scale},
               "panel");
    // Centred, with its pivot at its bottom, 100 units above the centre.
    auto& mid = CreateUiObject(Root(), "mid");
    // The bottom edge lies 100 units above the centre and the rect is 50 tall, which puts its top
    // at 150 above. That is the 150 subtracted from half the height.
    mid.pivot = {0.5f, 0.0f};
    mid.anchoredPosition = {0, 100};
    mid.sizeDelta = {300, 50};
    ExpectRect(mid.ScreenRect(),
               {c.w * 0.5f - 150 * c.scale, c.h * 0.5f - 150 * c.scale, 300 * c.scale, 50 * c.scale}, "mid");
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(ScreenCase{1080, 1920, 1.0f, {1080, 1920}},
                                           ScreenCase{540, 960, 0.5f, {1080, 1920}},
                                           // A taller phone keeps the full width and gains height.
                                           ScreenCase{1080, 2400, 1.0f, {1080, 2400}},
                                           // A wider tablet keeps the full height and gains width.
                                           ScreenCase{1536, 2048, 2048.0f / 1920.0f, {1440, 1920}}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(CanvasScaleFactor, MatchingWidthOrHeightBlendsLogarithmically) {
    Vec2 ref{1080, 1920};
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1080, 2400}, ref, ScreenMatchMode::MatchWidthOrHeight, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1080, 2400}, ref, ScreenMatchMode::MatchWidthOrHeight, 1.0f), 1.25f);
    // Halfway is the geometric mean of the two ratios, sqrt(1 * 1.25) = 1.118, not the average
    // 1.125.
    EXPECT_NEAR(CanvasScaleFactor({1080, 2400}, ref, ScreenMatchMode::MatchWidthOrHeight, 0.5f),
                std::sqrt(1.25f), 1e-5);
    // A screen with no size yet must give a usable factor of 1 instead of 0.
    EXPECT_FLOAT_EQ(CanvasScaleFactor({0, 0}, ref, ScreenMatchMode::Expand, 0.0f), 1.0f);
}

using Layout = ui_test::UiFixture;

TEST_F(Layout, ChildrenSitInTheirParentsRectangle) {
    auto& parent = Rect(Root(), "parent", {100, 200, 400, 300});
    auto& child = Rect(parent.GetObject(), "child", {10, 20, 50, 60});
    ExpectRect(child.ScreenRect(), {110, 220, 50, 60}, "child");
    // Anchored to the parent's bottom-right corner, pivot there too.
    auto& br = CreateUiObject(parent.GetObject(), "br");
    // y 0 is the bottom for anchors and pivot, so {1, 0} is the bottom-right corner. The offset
    // {-5, 5} then moves it left and up, away from both edges.
    br.anchorMin = br.anchorMax = br.pivot = {1, 0};
    br.sizeDelta = {40, 30};
    br.anchoredPosition = {-5, 5};
    ExpectRect(br.ScreenRect(), {100 + 400 - 5 - 40, 200 + 300 - 5 - 30, 40, 30}, "bottom-right");
    EXPECT_EQ(child.ParentRect(), &parent);
    EXPECT_EQ(child.RootCanvas(), &canvas);
}

TEST_F(Layout, LocalScaleScalesARectAndItsChildrenAboutThePivot) {
    auto& button = CreateUiObject(Root(), "button");
    button.sizeDelta = {200, 100};  // centred on the screen, pivot in its middle
    auto& icon = Rect(button.GetObject(), "icon", {0, 0, 20, 20});
    // The button grows about its centre from 200 x 100 to 300 x 150. The icon stays on the
    // button's top-left corner and grows from 20 to 30.
    button.GetObject().SetLocalScale({1.5f, 1.5f});
    ExpectRect(button.ScreenRect(), {540 - 150, 960 - 75, 300, 150}, "button");
    ExpectRect(icon.ScreenRect(), {540 - 150, 960 - 75, 30, 30}, "icon");
}

TEST_F(Layout, SetWorldPositionMovesThePivotThere) {
    auto& parent = Rect(Root(), "parent", {100, 100, 400, 400});
    auto& r = Rect(parent.GetObject(), "r", {0, 0, 10, 10});
    input.SetScreenSize(540, 960);  // world units are pixels: two layout units each
    r.SetWorldPosition({300, 500});
    EXPECT_NEAR(r.WorldPosition().x, 300, 1e-3);
    EXPECT_NEAR(r.WorldPosition().y, 500, 1e-3);
    // The parent's left edge is at 100 units, or 50 pixels. The pivot is 250 pixels to the right
    // of it, which makes 500 layout units.
    EXPECT_NEAR(r.anchoredPosition.x, (300 - 50) * 2, 1e-3);
}

TEST_F(Layout, SetSizeGivesTheSizeWhateverTheAnchors) {
    auto& r = CreateUiObject(Root(), "r");
    r.anchorMin = {0, 0};
    r.anchorMax = {0.5f, 1};
    r.SetSize({300, 400});
    EXPECT_NEAR(r.Size().x, 300, 1e-3);
    EXPECT_NEAR(r.Size().y, 400, 1e-3);
    // The anchors span half of 1080, so SetSize has to store 300 - 540 = -240 to arrive at a width
    // of 300.
    EXPECT_NEAR(r.sizeDelta.x, 300 - 540, 1e-3);
}

TEST_F(Layout, ATreeWithoutACanvasIsLaidOutButNotDrawn) {
    engine::Object& o = e.CreateObject("loose");
    auto& r = o.AddComponent<RectTransform>();
    r.sizeDelta = {100, 100};
    o.AddComponent<Image>();
    // With no canvas above it the rect is placed against the 1080 x 1920 screen: the centre (540,
    // 960) minus half its size.
    ExpectRect(r.ScreenRect(), {490, 910, 100, 100}, "loose");
    EXPECT_TRUE(CollectUiDrawList(e).empty());
}

}  // namespace
