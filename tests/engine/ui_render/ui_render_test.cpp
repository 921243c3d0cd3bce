// The UI pass drawn offscreen: what lands on which pixels.
#include "engine/ui_render/ui_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Rgba8;
using engine::Vec2;
using namespace engine::ui;

// Shared by the renderer, the input's screen and the canvas reference, which must agree for one
// unit to be one pixel. The coordinates in the tests are written for 400.
constexpr int kSize = 400;
constexpr Rgba8 kBackground{10, 20, 30, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// Compares each colour channel on its own and ignores alpha. The tolerance is inclusive: with 10,
// a red of 245 matches 255 and 244 does not.
bool Near(Rgba8 a, Rgba8 b, int tol = 10) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.R, b.R) <= tol && d(a.G, b.G) <= tol && d(a.B, b.B) <= tol;
}

std::string Show(Rgba8 c) {
    return "(" + std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) + ")";
}

// A macro, so that a failure is reported at the line of the test that used it. A braced colour
// needs parentheses around it, because the preprocessor would split it at its commas.
#define EXPECT_PIXEL(img, x, y, colour) \
    EXPECT_TRUE(Near((img).At(x, y), colour)) << "at " << (x) << "," << (y) << ": " << Show((img).At(x, y))

// One layout unit is one pixel: the canvas's reference is the 400 x 400 screen.
class UiPass : public ::testing::Test {
  protected:
    // The members declared below are initialised before this body runs, so the modules and the
    // canvas already exist here.
    UiPass() {
        renderer.SetAssetsRoot(CHAINPAW_SOURCE_ROOT "/assets");  // the engine's test art
        // The same values as kBackground, which the tests expect wherever nothing is drawn.
        renderer.ClearColor = Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f);
        input.SetScreenSize(kSize, kSize);
        canvas.referenceResolution = {float(kSize), float(kSize)};
        AddUiPass(renderer, e);
    }

    // A rectangle pinned by its top-left corner, in screen pixels.
    RectTransform& Place(engine::Object& parent, Rect area, const char* name = "ui") {
        auto& r = CreateUiObject(parent, name);
        r.anchorMin = r.anchorMax = {0.0f, 1.0f};
        r.pivot = {0.0f, 1.0f};
        // Layout y grows upwards while pixel rows count down from the top, so an area at y 40 is
        // anchored at -40.
        r.anchoredPosition = {area.x, -area.y};
        r.sizeDelta = {area.w, area.h};
        return r;
    }
    Image& ImageAt(Rect area, Color color = Color::White()) {
        Image& img = Place(canvas.GetObject(), area).GetObject().AddComponent<Image>();
        img.color = color;
        return img;
    }
    engine::Image Frame() {
        // Changes to widgets are picked up by running a frame, so a test takes a new picture after
        // each change.
        e.Frame(1.0f / 60.0f);
        return renderer.ReadPixels();
    }
    // Pixels in the area whose colour is near `colour`.
    static int Count(const engine::Image& img, Rect area, Rgba8 colour, int tol = 60) {
        // The far edges are exclusive: {40, 40, 15, 15} covers pixels 40 to 54 both ways. An area
        // without width or height counts 0.
        int n = 0;
        for (int y = int(area.y); y < int(area.y + area.h); ++y)
            for (int x = int(area.x); x < int(area.x + area.w); ++x) n += Near(img.At(x, y), colour, tol);
        return n;
    }

    // Must stay ahead of the members below, whose initialisers all call into it.
    engine::Engine e;
    engine::Renderer& renderer = e.AddModule<engine::Renderer>(kSize, kSize);
    engine::Input& input = e.AddModule<engine::Input>();
    EventSystem& events = e.AddModule<EventSystem>(e);
    Canvas& canvas = CreateCanvas(e, "Canvas");
};

TEST_F(UiPass, DrawsButtonLabelAndFilledImageAboveTheWorld) {
    // A world sprite under the whole UI.
    auto& cam = e.CreateObject("Main Camera").AddComponent<engine::Camera>();
    cam.BackgroundColor = renderer.ClearColor;
    auto& world = e.CreateObject("World").AddComponent<engine::SpriteRenderer>();
    world.Sprite = "test/square_white.svg";
    // Large enough to lie behind the whole UI, so magenta at a pixel means that no widget covered
    // it.
    world.Size = {100, 100};
    world.Color = Color(1, 0, 1, 1);

    Image& buttonImage = ImageAt({40, 40, 200, 80}, Color(0.2f, 0.6f, 1.0f, 1));
    auto& button = buttonImage.GetObject().AddComponent<Button>();
    Label& caption = Place(buttonImage.GetObject(), {0, 0, 200, 80}).GetObject().AddComponent<Label>();
    caption.text = "PLAY";
    caption.fontSize = 40;
    caption.color = Color::White();

    Image& bar = ImageAt({40, 200, 300, 40}, Color(0, 1, 0, 1));
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.25f;

    engine::Image img = Frame();
    ASSERT_FALSE(img.Empty());
    // The button's 0.2, 0.6 and 1.0 as bytes: 51, 153 and 255.
    Rgba8 buttonColour{51, 153, 255, 255};
    EXPECT_PIXEL(img, 50, 50, buttonColour);
    EXPECT_PIXEL(img, 20, 20, (Rgba8{255, 0, 255, 255}));
    // The caption is drawn on the button: white glyphs near its middle, none at its corners.
    EXPECT_GT(Count(img, {60, 50, 160, 60}, {255, 255, 255, 255}), 100);
    EXPECT_EQ(Count(img, {40, 40, 15, 15}, {255, 255, 255, 255}), 0);
    // A quarter of the bar, from its left edge: pixels 40..115.
    EXPECT_PIXEL(img, 45, 220, (Rgba8{0, 255, 0, 255}));
    EXPECT_PIXEL(img, 110, 220, (Rgba8{0, 255, 0, 255}));
    // Just past the cut at 40 + 0.25 * 300 = 115, so the world shows through the unfilled part.
    EXPECT_PIXEL(img, 120, 220, (Rgba8{255, 0, 255, 255}));
    EXPECT_PIXEL(img, 330, 220, (Rgba8{255, 0, 255, 255}));

    // Pressing the button tints it darker through the same pass.
    button.OnPointerEnter({});
    // The handlers are called directly with default event data, so the tint is checked without
    // queued input or a hit test.
    button.OnPointerDown({});
    img = Frame();
    Rgba8 pressed = img.At(50, 50);
    // The untinted blue is 255. The range between 150 and 230 asks for a visible darkening without
    // fixing the exact tint.
    EXPECT_LT(pressed.B, 230) << Show(pressed);
    EXPECT_GT(pressed.B, 150) << Show(pressed);
}

// One fill setting and the two areas it is judged by.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    Rect shown;   // screen pixels that must be coloured (inside the 100..300 square)
    Rect hidden;  // and pixels that must not
};

// UiPass brings the scene and WithParamInterface brings GetParam, so each case gets a fresh engine
// and canvas.
class Fills : public UiPass, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, ShowTheirAmountFromTheirOrigin) {
    const FillCase& c = GetParam();
    Image& img = ImageAt({100, 100, 200, 200}, Color(1, 0, 0, 1));
    img.type = ImageType::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillAmount = c.amount;
    engine::Image frame = Frame();
    // Every pixel of the area has to match, hence the tight tolerance. The "empty" case has a zero
    // area here, so it expects 0.
    EXPECT_EQ(Count(frame, c.shown, kRed, 10), int(c.shown.w * c.shown.h)) << c.name;
    // The wider tolerance makes partly blended red count as a stray pixel too.
    EXPECT_EQ(Count(frame, c.hidden, kRed, 60), 0) << c.name;
}

// Origin 0 is the left or bottom edge, 1 the right or top. For "left", 0.3 of 200 pixels puts the
// cut at x = 160: the shown area covers 102 to 157 and the hidden one 162 to 299, so the pixels
// right at the cut, which may be blended, are judged by neither.
INSTANTIATE_TEST_SUITE_P(
    UiPass, Fills,
    ::testing::Values(
        FillCase{"left", FillMethod::Horizontal, 0, 0.3f, {102, 102, 56, 196}, {162, 100, 138, 200}},
        FillCase{"right", FillMethod::Horizontal, 1, 0.3f, {242, 102, 56, 196}, {100, 100, 138, 200}},
        FillCase{"bottom", FillMethod::Vertical, 0, 0.25f, {102, 252, 196, 46}, {100, 100, 200, 148}},
        FillCase{"top", FillMethod::Vertical, 1, 0.25f, {102, 102, 196, 46}, {100, 152, 200, 148}},
        FillCase{"empty", FillMethod::Horizontal, 0, 0.0f, {0, 0, 0, 0}, {100, 100, 200, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPass, FilledSpriteShowsThePartOfThePictureOnItsSide) {
    // A 2:1 picture, red on its left half, blue on its right.
    Image& left = ImageAt({0, 0, 200, 100});
    left.sprite = "test/halves_red_blue.svg";
    // No fill method or origin is set here, so this also relies on the defaults: horizontal, from
    // the left.
    left.type = ImageType::Filled;
    left.fillAmount = 0.5f;
    Image& right = ImageAt({0, 200, 200, 100});
    right.sprite = "test/halves_red_blue.svg";
    right.type = ImageType::Filled;
    // Filling from the right, 0.5 of 200 pixels keeps x 100 to 199, where the picture is blue.
    right.fillOrigin = 1;
    right.fillAmount = 0.5f;
    engine::Image img = Frame();
    EXPECT_PIXEL(img, 50, 50, kRed);
    EXPECT_PIXEL(img, 150, 50, kBackground);
    EXPECT_PIXEL(img, 50, 250, kBackground);
    EXPECT_PIXEL(img, 150, 250, kBlue);
}

TEST_F(UiPass, SpritesStretchOrKeepTheirAspect) {
    Image& stretched = ImageAt({0, 0, 400, 100});
    stretched.sprite = "test/circle_red.svg";
    Image& kept = ImageAt({0, 200, 400, 100});
    kept.sprite = "test/circle_red.svg";
    kept.preserveAspect = true;  // pivot at the top-left: the circle sits at the left end
    engine::Image img = Frame();
    // The two pixels are 180 apart, so a circle kept 100 wide could cover one of them but not
    // both.
    EXPECT_PIXEL(img, 200, 50, kRed);
    EXPECT_PIXEL(img, 20, 50, kRed);  // an ellipse across the whole width
    // With its aspect kept the picture is 100 x 100, so the circle is centred at (50, 250) with a
    // radius of at most 50. The pixel at (5, 205) is about 64 away from that centre.
    EXPECT_PIXEL(img, 50, 250, kRed);
    EXPECT_PIXEL(img, 200, 250, kBackground);
    EXPECT_PIXEL(img, 5, 205, kBackground);  // outside the circle's corner
}

TEST_F(UiPass, GreyMaterialGreysAndUnknownDrawsPlain) {
    Image& grey = ImageAt({0, 0, 100, 100}, Color(1, 0.8f, 0.2f, 1));
    grey.material = "grey";
    Image& odd = ImageAt({200, 0, 100, 100}, Color(1, 0.8f, 0.2f, 1));
    odd.material = "no-such-look";
    engine::Image img = Frame();
    Rgba8 g = img.At(50, 50);
    // Equal channels make it grey whatever the weighting of the colours; the bounds below only
    // rule out black and an unchanged red of 255.
    EXPECT_EQ(g.R, g.G);
    EXPECT_EQ(g.G, g.B);
    EXPECT_LT(g.R, 200);
    EXPECT_GT(g.R, 60);
    // A material name that is not known still draws the item in its own colour: 0.8 and 0.2 of 255
    // are 204 and 51.
    EXPECT_PIXEL(img, 250, 50, (Rgba8{255, 204, 51, 255}));
}

TEST_F(UiPass, MasksClipTheirDescendants) {
    Image& view = ImageAt({100, 100, 200, 100}, Color(0, 0, 1, 1));
    view.GetObject().AddComponent<RectMask>();
    // A child twice the height of its mask, sticking out below it.
    Image& child = Place(view.GetObject(), {20, 50, 160, 200}).GetObject().AddComponent<Image>();
    child.color = Color(1, 0, 0, 1);
    Label& text = Place(view.GetObject(), {0, 80, 200, 100}).GetObject().AddComponent<Label>();
    text.text = "WWWW";
    text.fontSize = 60;
    // The label's box starts at y 180 on the screen, so text of size 60 aligned to its top crosses
    // the mask's lower edge at 200.
    text.alignment = TextAlign::UpperCenter;
    engine::Image img = Frame();
    // On the screen the child covers x 120 to 279 and y 150 to 349, the mask y 100 to 199. So
    // (150, 190) lies in both, (150, 210) in the child alone, and (110, 150) is left of the child,
    // where the mask's own image shows.
    EXPECT_PIXEL(img, 150, 190, kRed);
    EXPECT_PIXEL(img, 150, 210, kBackground);
    EXPECT_PIXEL(img, 110, 150, kBlue);
    // Nothing of the label below the mask's edge.
    EXPECT_EQ(Count(img, {100, 201, 200, 80}, {255, 255, 255, 255}, 80), 0);
    // Without this check, the zero above would also pass for a label that was not drawn at all.
    EXPECT_GT(Count(img, {100, 180, 200, 20}, {255, 255, 255, 255}, 80), 0);
}

TEST_F(UiPass, ItemsTurnAboutTheirPivot) {
    // A 200 x 20 bar centred at (200, 200), turned a quarter: it stands upright.
    auto& r = Place(canvas.GetObject(), {100, 190, 200, 20});
    // Moving the pivot changes which point anchoredPosition places, so the position is set again:
    // the corner (100, 190) becomes the centre (200, 200).
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {200, -200};
    r.GetObject().SetLocalRotation(90.0f);
    r.GetObject().AddComponent<Image>().color = Color(1, 0, 0, 1);
    engine::Image img = Frame();
    // Upright, the bar covers x 190 to 209 and y 100 to 299. The first two points lie on it only
    // after the turn, the last two only before it.
    EXPECT_PIXEL(img, 200, 120, kRed);
    EXPECT_PIXEL(img, 200, 280, kRed);
    EXPECT_PIXEL(img, 120, 200, kBackground);
    EXPECT_PIXEL(img, 280, 200, kBackground);
}

TEST_F(UiPass, LabelsDrawInlineSpritesFromTheSpriteSet) {
    // Registered before the frame that lays out the label; the tag's 0 picks the only entry of the
    // set.
    renderer.Text().RegisterSpriteSet("ui", {engine::Sprite("test/circle_blue.svg")});
    Label& label = Place(canvas.GetObject(), {0, 100, 400, 100}).GetObject().AddComponent<Label>();
    label.text = "A <sprite=0> B";
    label.fontSize = 80;
    label.color = Color(1, 1, 0, 1);
    engine::Image img = Frame();
    // The text is yellow and the background dark, so blue pixels can come only from the sprite.
    EXPECT_GT(Count(img, {0, 100, 400, 100}, kBlue, 40), 500);
    EXPECT_GT(Count(img, {0, 100, 400, 100}, {255, 255, 0, 255}, 40), 200);
    // Centred in its box: the middle holds the sprite, the far edges hold nothing.
    EXPECT_EQ(Count(img, {0, 100, 60, 100}, {255, 255, 0, 255}, 80), 0);
}

// A text too long for its box is drawn smaller inside it rather than over its edges; one that fits
// keeps its size.
TEST_F(UiPass, ALabelTooLongForItsBoxShrinksInsideIt) {
    Label& label = Place(canvas.GetObject(), {100, 100, 200, 60}).GetObject().AddComponent<Label>();
    label.text = "HHHHHHHH";
    label.fontSize = 60;
    label.wrap = false;
    label.shrinkToFit = true;
    engine::Image img = Frame();
    Rgba8 white{255, 255, 255, 255};
    EXPECT_GT(Count(img, {100, 100, 200, 60}, white, 80), 200);
    // The strips beside the box run the full height of the screen, so text that spills sideways is
    // caught in whatever row it lands.
    EXPECT_EQ(Count(img, {0, 0, 100, 400}, white, 80), 0);
    EXPECT_EQ(Count(img, {300, 0, 100, 400}, white, 80), 0);

    engine::TextStyle style;
    style.FontSize = 60;
    style.Wrap = false;
    const engine::TextLayout fitted = LayoutLabelText(renderer, "HHHHHHHH", style, {200, 60});
    // Half a pixel more than the box's width of 200 leaves room for rounding.
    EXPECT_LE(fitted.ContentSize.x, 200.5f);
    // Two letters fit, so the result must have the same size as the plain layout of the same text:
    // neither shrunk nor enlarged.
    const engine::TextLayout shortText = LayoutLabelText(renderer, "HH", style, {200, 90});
    EXPECT_EQ(shortText.ContentSize, LayoutRichText(renderer, "HH", style, {200, 90}).ContentSize);
}

TEST_F(UiPass, LabelAlignmentPlacesTheText) {
    Label& left = Place(canvas.GetObject(), {0, 0, 400, 100}).GetObject().AddComponent<Label>();
    left.text = "IIII";
    left.fontSize = 60;
    left.alignment = TextAlign::UpperLeft;
    Label& right = Place(canvas.GetObject(), {0, 200, 400, 200}).GetObject().AddComponent<Label>();
    right.text = "IIII";
    right.fontSize = 60;
    right.alignment = TextAlign::LowerRight;
    engine::Image img = Frame();
    Rgba8 white{255, 255, 255, 255};
    EXPECT_GT(Count(img, {0, 0, 120, 80}, white, 80), 50);
    EXPECT_EQ(Count(img, {200, 0, 200, 100}, white, 80), 0);
    EXPECT_GT(Count(img, {280, 320, 120, 80}, white, 80), 50);
    EXPECT_EQ(Count(img, {0, 200, 200, 200}, white, 80), 0);
    // The box covers y 200 to 399. Its empty upper half shows the vertical alignment, apart from
    // the horizontal one checked above.
    EXPECT_EQ(Count(img, {0, 200, 400, 100}, white, 80), 0);
}

TEST_F(UiPass, FadingLabelKeepsItsColoursAndLosesItsAlpha) {
    Label& label = Place(canvas.GetObject(), {0, 0, 400, 200}).GetObject().AddComponent<Label>();
    label.text = "<color=#FF0000>HHHH</color>";
    label.fontSize = 80;
    label.color = Color(1, 1, 1, 1);
    // Looks at the red channel alone, since the tag makes the glyphs pure red, and returns its
    // highest value so that softer glyph edges do not matter.
    auto brightest = [](const engine::Image& img) {
        int hi = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x) hi = std::max(hi, int(img.At(x, y).R));
        return hi;
    };
    EXPECT_GT(brightest(Frame()), 240);
    // Only the alpha changes, yet it must reach text coloured by its own tag: 0.5 * 255 + 0.5 * 10
    // = 132.5.
    label.color = Color(1, 1, 1, 0.5f);
    engine::Image half = Frame();
    // Half of the red over the background's 10.
    EXPECT_NEAR(brightest(half), 132, 8);
    EXPECT_EQ(Count(half, {0, 0, 400, 200}, {0, 255, 0, 255}, 100), 0);
}

TEST(UiPieces, PreservedAspectKeepsThePivotFraction) {
    // A square picture in a 200 x 100 rectangle: 100 x 100, placed by the pivot's fraction.
    Rect r{0, 0, 200, 100};
    // The height limits the square to 100 x 100, leaving 100 units of spare width. The pivot lies
    // halfway along the rectangle, so half of the spare width goes to the left: x = 50.
    Rect centred = FitPreservingAspect(r, {100, 50}, {10, 10});
    EXPECT_FLOAT_EQ(centred.x, 50);
    EXPECT_FLOAT_EQ(centred.w, 100);
    // A pivot at the right end puts all the spare width on the left, so x = 100; the height has
    // none to share, so y stays 0.
    Rect right = FitPreservingAspect(r, {200, 0}, {10, 10});
    EXPECT_FLOAT_EQ(right.x, 100);
    EXPECT_FLOAT_EQ(right.y, 0);
    // A picture size of zero has no aspect to keep, so the rectangle keeps its full width.
    Rect unknown = FitPreservingAspect(r, {0, 0}, {0, 0});
    EXPECT_FLOAT_EQ(unknown.w, 200);
}

}  // namespace
