/*
 * Checks that a scroll view's content is moved so that a target rectangle ends up where an
 * alignment rule wants it. A test puts an item into the content, asks for the move with a rule, an
 * offset and a time in seconds, and reads the content's position. With no time the move is done
 * when the call returns; with a time MoveTo glides over the following frames, whereas MoveNow
 * jumps regardless. The target can be an item, a world rectangle, or a function that is asked for
 * one a frame later.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/ui_fixture.h"
#include "lib/ui/scroll_view_move.h"

using engine::Object;
using engine::Vec2;
using namespace engine::ui;

namespace {

using Align = ScrollViewMove::Align;

// A vertical list: the viewport is the top 1000 units of the screen, the content 3000 high, so the
// content's y runs from 0 (top shown) to 2000 (bottom shown).
struct Mover : ui_test::UiFixture {
    ScrollView* view = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollViewMove* mover = nullptr;

    Mover() {
        Image& vp = ImageAt(Root(), "viewport", {0, 0, 1080, 1000});
        vp.GetObject().AddComponent<RectMask>();
        viewport = vp.GetObject().GetComponent<RectTransform>();
        content = &Rect(vp.GetObject(), "content", {0, 0, 1080, 3000});
        view = &vp.GetObject().AddComponent<ScrollView>();
        view->content = engine::WeakOf(content);
        // Scrolling is limited to the axis the mover is told to work along. The sideways test has
        // to change both together.
        view->horizontal = false;
        mover = &vp.GetObject().AddComponentWith<ScrollViewMove>([&](ScrollViewMove& m) {
            m.SetScrollRect(view);
            m.SetDirection(ScrollViewMove::Direction::Vertical);
        });
    }
    // A child of the content from y (down from its top), h high.
    RectTransform& Item(float y, float h) { return Rect(content->GetObject(), "item", {0, y, 1080, h}); }
    // Equals the distance scrolled: at this value the view shows the content from Y() to Y() +
    // 1000.
    float Y() const { return content->anchoredPosition.y; }
};

TEST_F(Mover, PlacesTheTargetByTheRuleOnAnyScreen) {
    struct Case {
        Align align;
        float offset;
        float itemY, itemH;
        float startY;
        float endY;
    };
    // The first alignment puts the item's top at y, less the offset: 1500 - 20 = 1480. The last
    // one puts its bottom at y + 1000, with the offset as a gap below: 1600 + 20 - 1000 = 620. The
    // least move takes whichever of the two brings in the side that sticks out, and leaves the
    // content alone if neither side does or both do. Results are then held between 0 and 2000, so
    // 2800 becomes 2000 and 100 - 1000 = -900 becomes 0.
    const Case cases[] = {
        {Align::AlignMin, 0, 1500, 100, 0, 1500},
        {Align::AlignMin, 20, 1500, 100, 0, 1480},    // 20 inside the view's top
        {Align::AlignMiddle, 0, 1500, 100, 0, 1050},  // its middle, 1550, at the view's 500
        {Align::AlignMiddle, 30, 1500, 100, 0, 1020},
        {Align::AlignMax, 20, 1500, 100, 0, 620},              // its bottom, 1600, 20 above the view's bottom
        {Align::MinMoveJustShowing, 10, 300, 100, 0, 0},       // inside with the margin: stays
        {Align::MinMoveJustShowing, 10, 950, 100, 0, 60},      // sticks out below: bottom to the end
        {Align::MinMoveJustShowing, 10, 500, 100, 1000, 490},  // sticks out above: top to the start
        {Align::MinMoveJustShowing, 0, 200, 1500, 500, 500},   // larger than the view both ways: stays
        {Align::MinMoveJustShowing, 10, 995, 100, 0, 105},     // inside at the top, not at the bottom
        {Align::AlignMin, 0, 2800, 100, 0, 2000},              // beyond the end: only to the end
        {Align::AlignMax, 0, 0, 100, 500, 0},                  // before the start: only to the start
    };
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{540, 960}}) {
        // The expected numbers are the same on a screen of half the size: offsets and positions
        // are in layout units, not in pixels.
        input.SetScreenSize(int(screen.x), int(screen.y));
        for (const Case& c : cases) {
            RectTransform& item = Item(c.itemY, c.itemH);
            content->anchoredPosition.y = c.startY;
            mover->MoveTo(item, {c.align, c.offset, 0.0f});
            EXPECT_NEAR(Y(), c.endY, 1e-2)
                << "screen " << screen.x << ", align " << int(c.align) << ", item at " << c.itemY;
            e.Destroy(&item.GetObject());
            Frame();
        }
    }
}

TEST_F(Mover, SidewaysRangesRunLeftToRight) {
    view->horizontal = true;
    view->vertical = false;
    // With a view 1080 wide the content can move by 4000 - 1080 = 2920. Its x falls from 0 to
    // -2920 as the list advances, opposite in sign to the vertical case.
    content->sizeDelta = {4000, 1000};
    mover->SetDirection(ScrollViewMove::Direction::Horizontal);
    RectTransform& item = Rect(content->GetObject(), "item", {2500, 0, 300, 1000});
    mover->MoveTo(item, {Align::AlignMin, 40, 0.0f});
    EXPECT_NEAR(content->anchoredPosition.x, -2460.0f, 1e-2);
    mover->MoveTo(item, {Align::AlignMax, 0, 0.0f});
    // The item's right side, 2500 + 300 = 2800, comes to the right side of the view.
    EXPECT_NEAR(content->anchoredPosition.x, -(2800.0f - 1080.0f), 1e-2);
    RectTransform& last = Rect(content->GetObject(), "last", {3900, 0, 100, 1000});
    mover->MoveTo(last, {Align::AlignMin, 0, 0.0f});
    EXPECT_NEAR(content->anchoredPosition.x, -2920.0f, 1e-2);  // the content's end at the view's end
    EXPECT_EQ(Y(), 0.0f);
}

TEST_F(Mover, RangesFlipTheVerticalAxis) {
    const engine::Rect r{10, 300, 50, 200};
    ScrollViewMove::Range v = mover->RectToRange(r);
    // The rectangle covers 300 to 500. Changing the sign swaps its ends, so Min has to come from
    // the far side, y + h; taken from y it would be larger than Max and the clamp would break.
    EXPECT_EQ(v.Min, -500.0f);
    EXPECT_EQ(v.Max, -300.0f);
    EXPECT_EQ(v.Middle(), -400.0f);
    EXPECT_EQ(v.Clamp(-600), -500.0f);
    EXPECT_EQ(v.Clamp(-350), -350.0f);
    EXPECT_EQ(v.Clamp(0), -300.0f);
    mover->SetDirection(ScrollViewMove::Direction::Horizontal);
    ScrollViewMove::Range h = mover->RectToRange(r);
    EXPECT_EQ(h.Min, 10.0f);
    EXPECT_EQ(h.Max, 60.0f);
}

TEST_F(Mover, AMoveStopsTheListGliding) {
    view->SetVelocity({0, 3000});
    mover->MoveNow(ScrollViewMove::GetWorldRect(Item(1500, 100)), {Align::AlignMin, 0, 0.0f});
    // Read before a frame has run: the speed is gone as soon as the move is made. The frame below
    // then shows that nothing carries the content past 1500.
    EXPECT_EQ(view->Velocity(), Vec2{});
    Frame();
    EXPECT_NEAR(Y(), 1500.0f, 1e-2);
}

TEST_F(Mover, AnUnknownRuleIsRefused) {
    RectTransform& item = Item(1500, 100);
    EXPECT_THROW(mover->MoveNow(ScrollViewMove::GetWorldRect(item), {static_cast<Align>(7), 0, 0.0f}),
                 std::out_of_range);
    // The rule is rejected before the content has been touched.
    EXPECT_EQ(Y(), 0.0f);
}

TEST_F(Mover, ARectangleFromAFunctionIsTakenOneFrameLater) {
    RectTransform& item = Item(1500, 100);
    int calls = 0;
    // MoveTo returns before it has called the function, so whatever the function captures by
    // reference must live until the next frame.
    mover->MoveTo(
        [&] {
            ++calls;
            return ScrollViewMove::GetWorldRect(item);
        },
        {Align::AlignMin, 0, 0.0f});
    EXPECT_EQ(calls, 0);
    item.anchoredPosition.y = -1200;  // laid out again before the next frame
    Frame();
    EXPECT_EQ(calls, 1);
    // The target is 1200 and not 1500, so the rectangle was read after the item had moved.
    EXPECT_NEAR(Y(), 1200.0f, 1e-2);
}

TEST_F(Mover, ATweenGlidesThereOverItsTimeAndMoveNowDoesNot) {
    RectTransform& item = Item(1500, 100);
    mover->MoveTo(item, {Align::AlignMin, 0, 0.5f});
    EXPECT_EQ(Y(), 0.0f);
    EXPECT_TRUE(mover->IsTweening());
    float prev = Y();
    // For 29 frames the content must advance on each one and stay short of the target, so neither
    // a jump nor a pause would pass. The glide then has to be over by the 31st frame.
    for (int i = 1; i <= 29; ++i) {
        Frame();
        EXPECT_GT(Y(), prev) << "frame " << i;
        EXPECT_LT(Y(), 1500.0f) << "frame " << i;
        prev = Y();
    }
    Frame();
    Frame();
    EXPECT_NEAR(Y(), 1500.0f, 1e-2);
    EXPECT_FALSE(mover->IsTweening());

    // The half second is passed here too, but MoveNow ignores it and leaves no tween behind.
    mover->MoveNow(ScrollViewMove::GetWorldRect(Item(200, 100)), {Align::AlignMin, 0, 0.5f});
    EXPECT_NEAR(Y(), 200.0f, 1e-2);
    EXPECT_FALSE(mover->IsTweening());
}

TEST_F(Mover, AFingerTakesOverFromATween) {
    RectTransform& item = Item(1500, 100);
    mover->MoveTo(item, {Align::AlignMin, 0, 0.5f});
    for (int i = 0; i < 5; ++i) Frame();
    Press({540, 500});
    Move({540, 450});
    Move({540, 400});
    EXPECT_FALSE(mover->IsTweening());
    const float y = Y();
    // The finger stays where it is for one more step. If the tween were still running, it would
    // pull the content on towards 1500.
    Move({540, 400});
    EXPECT_NEAR(Y(), y, 1e-3);
}

}  // namespace
