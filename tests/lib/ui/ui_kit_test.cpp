/*
 * Checks the functions that build UI pieces by calling them on a canvas and reading back the
 * objects they made. Areas go in as {x, y, width, height} from the parent's top-left corner with y
 * down, while world rectangles have their origin at the lower-left corner with y up, so the
 * fixture holds a helper that converts between the two. Behaviour that depends on a value or a
 * state is driven through the handles the kit returns, and the geometry or component fields are
 * read again afterwards. No test runs an engine frame, so what they expect must already hold when
 * the calls return.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "lib/ui/on_off_color.h"
#include "lib/ui/on_off_objects.h"
#include "lib/ui/ui_kit.h"

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Rect;
using engine::Vec2;
namespace ui = engine::ui;
namespace kit = Nadir::Lib::UI::Common::Kit;

namespace {

// GoogleTest builds a new fixture for each test, so objects left on the canvas by one test never
// reach the next.
struct UiKit : ::testing::Test {
    Engine e;
    // Must stay declared after e: members are initialised in declaration order, and this
    // initialiser already uses the engine.
    ui::Canvas& canvas = ui::CreateCanvas(e, "Canvas");

    // A screen-sized rectangle in the middle of the canvas, as tall as a phone of that shape.
    Object& Screen(float height) {
        ui::RectTransform& r = ui::CreateUiObject(canvas.GetObject(), "Screen");
        r.sizeDelta = {1080.0f, height};
        return r.GetObject();
    }
    static Rect World(Object& o) { return o.GetComponent<ui::RectTransform>()->WorldRect(); }
    // Where a rectangle's top-left corner is, from its parent's top-left corner, y down.
    static Vec2 FromParentTopLeft(Object& o) {
        // The object needs a parent, since the pointer is dereferenced unchecked.
        const Rect parent = World(*o.Parent());
        const Rect r = World(o);
        // The y axis points up, so a top edge is y + h. With a parent spanning 0 to 1920 and a
        // child whose y is 1600 and h is 120, the result is 1920 - 1720 = 200.
        return {r.x - parent.x, (parent.y + parent.h) - (r.y + r.h)};
    }
};

TEST_F(UiKit, AnchorsKeepTheTopStripToTheTopAndTheRestToTheCentreLine) {
    // A row gives the anchor, the height of the screen and where the same area, {30, 200, 300,
    // 120}, must land. For Middle at 2340 the extra height is 420, half of it is 210, and 200 +
    // 210 gives the 410 in the table.
    struct Case {
        kit::Anchor anchor;
        float screenHeight;
        Vec2 topLeft;  // from the screen's top-left corner, y down
    };
    // On the reference screen every anchor puts the area where the art sheet does; on a taller one
    // the centre line moves down by half the extra height, and so does what keeps to it.
    const Case cases[] = {
        {kit::Anchor::Top, 1920, {30, 200}},    {kit::Anchor::Middle, 1920, {30, 200}},
        {kit::Anchor::Inside, 1920, {30, 200}}, {kit::Anchor::Top, 2340, {30, 200}},
        {kit::Anchor::Middle, 2340, {30, 410}}, {kit::Anchor::Inside, 2340, {30, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << int(c.anchor) << ", height " << c.screenHeight);
        // Each row adds another screen to the same canvas. They overlap without harm, because the
        // position is measured against the piece's own parent.
        Object& screen = Screen(c.screenHeight);
        Object& o = kit::AddRect(screen, "Piece", c.anchor, {30, 200, 300, 120}).GetObject();
        const Vec2 at = FromParentTopLeft(o);
        EXPECT_FLOAT_EQ(at.x, c.topLeft.x);
        EXPECT_FLOAT_EQ(at.y, c.topLeft.y);
        // The size must be the same in every row: an anchor moves a piece and never stretches it.
        EXPECT_FLOAT_EQ(World(o).w, 300);
        EXPECT_FLOAT_EQ(World(o).h, 120);
    }
}

TEST_F(UiKit, ACentredRectangleAndARepivotedOneStayWhereTheAreaSays) {
    // A screen taller than 1920 is used so that the anchor's shift is part of what the two ways of
    // placing must agree on.
    Object& screen = Screen(2340);
    Object& placed = kit::AddRect(screen, "Placed", kit::Anchor::Middle, {100, 300, 240, 90}).GetObject();
    Object& centred =
        kit::AddCentred(screen, "Centred", kit::Anchor::Middle, {100, 300, 240, 90}).GetObject();
    auto& centredRect = *centred.GetComponent<ui::RectTransform>();
    // The pivot is checked apart from the position, because the rectangles compared below would
    // match whichever pivot was used.
    EXPECT_FLOAT_EQ(centredRect.pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(centredRect.pivot.y, 0.5f);
    const Rect a = World(placed), b = World(centred);
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    // Scaling grows it about its centre: the centre stays put.
    centred.SetLocalScale({2, 2});
    // Read again after the scaling, since World returns a plain copy. The width goes from 240 to
    // 480, so the left edge moves 120 to the left while the centre keeps its place.
    const Rect grown = World(centred);
    EXPECT_FLOAT_EQ(grown.x + grown.w / 2, a.x + a.w / 2);
    EXPECT_FLOAT_EQ(grown.y + grown.h / 2, a.y + a.h / 2);
    EXPECT_FLOAT_EQ(grown.w, 2 * a.w);
}

TEST_F(UiKit, FillsCoverTheParentLessTheirInsetAndBandsRunAcrossItsMiddle) {
    Object& parent =
        kit::AddRect(canvas.GetObject(), "Parent", kit::Anchor::Inside, {0, 0, 400, 200}).GetObject();
    const Rect p = World(parent);
    // The inset is taken off both sides of each axis: 400 - 2 * 8 = 384 and 200 - 2 * 4 = 192.
    const Rect inset = World(kit::AddFill(parent, "Inset", {8, 4}).GetObject());
    EXPECT_FLOAT_EQ(inset.x, p.x + 8);
    EXPECT_FLOAT_EQ(inset.y, p.y + 4);
    EXPECT_FLOAT_EQ(inset.w, 384);
    EXPECT_FLOAT_EQ(inset.h, 192);
    // A band takes the parent's full width and only its height is given. Centring 30 in 200 leaves
    // (200 - 30) / 2 = 85 below it.
    const Rect band = World(kit::AddAcross(parent, "Band", 30).GetObject());
    EXPECT_FLOAT_EQ(band.x, p.x);
    EXPECT_FLOAT_EQ(band.w, 400);
    EXPECT_FLOAT_EQ(band.y, p.y + 85);
    EXPECT_FLOAT_EQ(band.h, 30);
    // {0.5, 0} picks the middle of the parent's bottom edge, {10, 50} leads from there to the
    // piece's centre, y up, and {60, 20} is the size. Taking off half the size gives the
    // lower-left corner: x is 200 + 10 - 30 = 180 and y is 50 - 10 = 40 from the parent's.
    const Rect pinned = World(
        kit::PlaceCentre(ui::CreateUiObject(parent, "Pinned"), {0.5f, 0.0f}, {10, 50}, {60, 20}).GetObject());
    EXPECT_FLOAT_EQ(pinned.x, p.x + 200 + 10 - 30);
    EXPECT_FLOAT_EQ(pinned.y, p.y + 50 - 10);
}

TEST_F(UiKit, PicturesAndTextsTakeThePointerAndWrapOnlyWhenAsked) {
    Object& root = canvas.GetObject();
    // Without a Touch argument a picture lets the pointer through, so decoration laid over a
    // control does not block it.
    EXPECT_FALSE(kit::AddImage(root, "Through", kit::Anchor::Inside, {0, 0, 10, 10}, "a.svg").raycastTarget);
    EXPECT_TRUE(kit::AddImage(root, "Catch", kit::Anchor::Inside, {0, 0, 10, 10}, "a.svg", Color::White(),
                              kit::Touch::Catch)
                    .raycastTarget);
    // A dim takes the pointer without being asked to, which keeps presses from reaching what lies
    // under it.
    ui::Image& dim = kit::AddDim(root, "Dim", Color(0, 0, 0, 0.5f));
    EXPECT_TRUE(dim.raycastTarget);
    EXPECT_FLOAT_EQ(dim.color.a, 0.5f);
    EXPECT_EQ(dim.sprite, "");

    ui::Label& line = kit::AddLabel(root, "Line", kit::Anchor::Inside, {0, 0, 10, 10}, "one", 40);
    EXPECT_FALSE(line.wrap);
    EXPECT_FALSE(line.raycastTarget);
    // Passes every optional argument, so that each can be seen to arrive in the label. Pure red
    // has no green, hence the 0 expected for color.g.
    ui::Label& wrapped = kit::AddLabel(root, "Wrapped", kit::Anchor::Inside, {0, 0, 10, 10}, "two", 30,
                                       Color::Hex(0xFF0000), ui::TextAlign::UpperLeft, kit::TextFit::Wrap);
    EXPECT_TRUE(wrapped.wrap);
    EXPECT_EQ(wrapped.text, "two");
    EXPECT_FLOAT_EQ(wrapped.fontSize, 30);
    EXPECT_EQ(wrapped.alignment, ui::TextAlign::UpperLeft);
    EXPECT_FLOAT_EQ(wrapped.color.g, 0);

    ui::RectTransform& viewport = kit::AddViewport(root, "Viewport", kit::Anchor::Inside, {0, 0, 100, 100});
    // An ASSERT rather than an EXPECT, because the next line dereferences the pointer and the test
    // has to stop here if it is null.
    ASSERT_NE(viewport.GetObject().GetComponent<ui::Image>(), nullptr);
    EXPECT_TRUE(viewport.GetObject().GetComponent<ui::Image>()->raycastTarget);
    EXPECT_NE(viewport.GetObject().GetComponent<ui::RectMask>(), nullptr);
}

TEST_F(UiKit, ABarsFillStretchesWithTheValueInsideItsInset) {
    struct Case {
        ui::SliderDirection direction;
        float value;
        Rect fill;  // from the bar's lower-left corner
    };
    // The bar is 200 by 40, and the inset of 5 on every side leaves 190 by 30 for the fill. A
    // quarter of 190 is 47.5, and half of 30 is 15 when the fill grows upwards. From right to left
    // the fill keeps to the right end, so half of it starts at 5 + 95 = 100.
    const Case cases[] = {
        {ui::SliderDirection::LeftToRight, 0.25f, {5, 5, 47.5f, 30}},
        {ui::SliderDirection::LeftToRight, 1.0f, {5, 5, 190, 30}},
        {ui::SliderDirection::BottomToTop, 0.5f, {5, 5, 190, 15}},
        {ui::SliderDirection::RightToLeft, 0.5f, {100, 5, 95, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << int(c.direction) << ", value " << c.value);
        kit::Bar bar = kit::AddBar(canvas.GetObject(), "Bar", kit::Anchor::Inside, {0, 0, 200, 40},
                                   "back.svg", Color::Hex(0x00FF00), c.direction, 5);
        ASSERT_NE(bar.slider, nullptr);
        // A bar only displays a value: the player cannot drag it, yet SetValue from code still
        // moves the fill.
        EXPECT_FALSE(bar.slider->interactable);
        EXPECT_FALSE(bar.fill->raycastTarget);
        bar.slider->SetValue(c.value);
        // The slider sits on the bar's background object, so its rectangle is the origin the
        // expected fill is measured from.
        const Rect back = World(bar.slider->GetObject());
        const Rect fill = World(bar.fill->GetObject());
        EXPECT_FLOAT_EQ(fill.x - back.x, c.fill.x);
        EXPECT_FLOAT_EQ(fill.y - back.y, c.fill.y);
        EXPECT_FLOAT_EQ(fill.w, c.fill.w);
        EXPECT_FLOAT_EQ(fill.h, c.fill.h);
    }
}

TEST_F(UiKit, AKnobRidesTheEndOfItsSlidersFill) {
    Object& track =
        kit::AddImage(canvas.GetObject(), "Track", kit::Anchor::Inside, {0, 0, 400, 40}, "track.svg")
            .GetObject();
    // Added without an inset, so the fill's moving end covers the whole track, from 0 to 400.
    ui::RectTransform& fill = kit::AddFill(track, "Fill");
    // The knob is a child of the fill, which is how it follows the fill's end without code of its
    // own. At 60 it is taller than the 40 of the track and sticks out evenly above and below.
    ui::Image& knob = kit::AddKnob(fill.GetObject(), "knob.svg", {60, 60});
    ui::Slider& slider = kit::AddSlider(track, fill, ui::SliderDirection::LeftToRight, true);
    EXPECT_TRUE(slider.interactable);
    // At 0 the fill has no width left, and the knob must still be 60 wide and centred on the
    // track's left end. At 0.3 its centre is at 400 * 0.3 = 120.
    for (float value : {0.0f, 0.3f, 1.0f}) {
        slider.SetValue(value);
        const Rect t = World(track), k = World(knob.GetObject());
        EXPECT_FLOAT_EQ(k.x + k.w / 2, t.x + 400 * value) << value;
        EXPECT_FLOAT_EQ(k.y + k.h / 2, t.y + 20) << value;
        EXPECT_FLOAT_EQ(k.w, 60);
    }
}

TEST_F(UiKit, AButtonTestsThePointerOnItsWholeAreaAndDrawsOnItsFace) {
    kit::ButtonParts parts = kit::AddButton(canvas.GetObject(), "Ok", kit::Anchor::Inside, {10, 10, 300, 100},
                                            "button.svg", "OK", 48);
    ASSERT_NE(parts.button, nullptr);
    Object& root = parts.button->GetObject();
    ui::Image* hit = root.GetComponent<ui::Image>();
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->raycastTarget);
    // The picture that catches the pointer is fully transparent; what the player sees is the
    // separate one on the face.
    EXPECT_FLOAT_EQ(hit->color.a, 0);
    EXPECT_EQ(parts.face, root.Find("Face"));
    EXPECT_EQ(parts.picture, parts.face->GetComponent<ui::Image>());
    EXPECT_EQ(parts.picture->sprite, "button.svg");
    EXPECT_FALSE(parts.picture->raycastTarget);
    // The button's target is the visible picture, not the transparent one on its root.
    EXPECT_EQ(parts.button->targetGraphic.Get(), parts.picture);
    ASSERT_NE(parts.caption, nullptr);
    EXPECT_EQ(parts.caption, root.Find("Face/Caption")->GetComponent<ui::Label>());
    EXPECT_EQ(parts.caption->text, "OK");
    EXPECT_FLOAT_EQ(parts.caption->fontSize, 48);
    // A squeezed face leaves the area the pointer is tested against as it was.
    const Rect before = World(root);
    parts.face->SetLocalScale({0.9f, 0.9f});
    // The root keeps its 300 while the face shrinks to 270. If the root were scaled as well, a
    // pointer near the edge could fall off the button as it is pressed.
    EXPECT_FLOAT_EQ(World(root).w, before.w);
    EXPECT_LT(World(*parts.face).w, before.w);

    kit::ButtonParts bare =
        kit::AddButton(canvas.GetObject(), "Icon", kit::Anchor::Inside, {0, 0, 100, 100}, "icon.svg", "", 0);
    // A button can come without a caption. The pointer is then null and no caption object exists,
    // so callers must test it before use.
    EXPECT_EQ(bare.caption, nullptr);
    EXPECT_EQ(bare.button->GetObject().Find("Face/Caption"), nullptr);
}

TEST_F(UiKit, ABadgeNamesItsIconAndTextAsItsLookSays) {
    // The last two strings become the names of the icon and text objects, and code that looks them
    // up with Find depends on them.
    const kit::BadgeLook look{"badge.svg", {10, 5, 40, 40},      "icon.svg", {60, 0, 100, 50},
                              44,          Color::Hex(0x00FF00), "Paw",      "Count"};
    kit::Badge badge =
        kit::AddBadge(canvas.GetObject(), "Badge", kit::Anchor::Inside, {0, 0, 170, 50}, look, "7");
    EXPECT_EQ(badge.root->GetComponent<ui::Image>()->sprite, "badge.svg");
    EXPECT_EQ(badge.icon, badge.root->Find("Paw")->GetComponent<ui::Image>());
    EXPECT_EQ(badge.icon->sprite, "icon.svg");
    EXPECT_EQ(badge.text, badge.root->Find("Count")->GetComponent<ui::Label>());
    EXPECT_EQ(badge.text->text, "7");
    EXPECT_FLOAT_EQ(badge.text->fontSize, 44);
    EXPECT_FLOAT_EQ(badge.text->color.r, 0);
    // The icon's area is measured from the badge's own top-left corner, so {10, 5} comes back
    // unchanged wherever the badge stands.
    const Vec2 icon = FromParentTopLeft(badge.icon->GetObject());
    EXPECT_FLOAT_EQ(icon.x, 10);
    EXPECT_FLOAT_EQ(icon.y, 5);
}

TEST_F(UiKit, ASwitchShowsItsStateByKnobWordAndTrackColour) {
    const kit::SwitchLook look{"track.svg", "knob.svg", Color::Hex(0x00FF00), Color::Hex(0xFF0000), "ON",
                               "OFF",       36};
    kit::SwitchParts parts = kit::AddSwitch(canvas.GetObject(), "Switch", {0, 0, 220, 110}, look);
    Object& root = parts.button->GetObject();
    Object& track = *root.Find("Track");
    EXPECT_EQ(parts.button->targetGraphic.Get(), track.GetComponent<ui::Image>());
    EXPECT_TRUE(root.GetComponent<ui::Image>()->raycastTarget);
    EXPECT_EQ(root.Find("Track/TextOn")->GetComponent<ui::Label>()->text, "ON");
    EXPECT_EQ(root.Find("Track/TextOff")->GetComponent<ui::Label>()->text, "OFF");
    // Goes on, off and on again, so each state is also reached from the other one.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        // Two separate components make up the state: one shows and hides the knobs and words, the
        // other colours the track. Both must be told, or they disagree.
        parts.objects->OnOff(on);
        parts.color->OnOff(on);
        EXPECT_EQ(root.Find("Track/KnobOn")->ActiveSelf(), on);
        EXPECT_EQ(root.Find("Track/TextOn")->ActiveSelf(), on);
        EXPECT_EQ(root.Find("Track/KnobOff")->ActiveSelf(), !on);
        EXPECT_EQ(root.Find("Track/TextOff")->ActiveSelf(), !on);
        EXPECT_FLOAT_EQ(track.GetComponent<ui::Image>()->color.g, on ? 1.0f : 0.0f);
    }
    // The knob of the "on" state sits at the right end, 8 px in, as tall as the track less 16 px.
    const Vec2 knobOn = FromParentTopLeft(*root.Find("Track/KnobOn"));
    // The knob is 110 - 16 = 94 wide and high, which puts its left edge at 220 - 94 - 8 = 118.
    EXPECT_FLOAT_EQ(knobOn.x, 220 - 94 - 8);
    EXPECT_FLOAT_EQ(knobOn.y, 8);
    EXPECT_FLOAT_EQ(World(*root.Find("Track/KnobOn")).h, 94);
}

}  // namespace
