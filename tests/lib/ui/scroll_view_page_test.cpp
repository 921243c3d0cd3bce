/*
 * Checks a pager that lets a scroll view come to rest on whole pages. A drag, a button click or a
 * jump sets it off: releasing a drag picks the page nearest to where the fling would carry the
 * content, a click goes one page on or back, and both then glide there over several frames, while
 * SetPage jumps at once. Settle runs the frames of a glide and checks on the way that both buttons
 * stay hidden. The position and speed at release are recorded in the end-drag event, and the tests
 * work out the expected page from them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_fixture.h"
#include "lib/ui/scroll_view_page.h"

using engine::Object;
using engine::Vec2;
using namespace engine::ui;

namespace {

// Ten pages of 1000 in a vertical list whose viewport is the top 1000 units of the screen: page i
// rests at content y = 1000 i, the last one at the content's end.
struct Pager : ui_test::UiFixture {
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    ScrollViewPage* pager = nullptr;
    Object* up = nullptr;
    Object* down = nullptr;
    // The release as the pager saw it.
    float releasePos = 0.0f, releaseVelocity = 0.0f;

    // The axis picks the whole setup: ten pages of 1000 downwards, or five of 1080 sideways.
    explicit Pager(Axis axis = Axis::Vertical) {
        Image& viewport = ImageAt(Root(), "viewport", {0, 0, 1080, 1000});
        viewport.GetObject().AddComponent<RectMask>();
        const bool vertical = axis == Axis::Vertical;
        content = &Rect(viewport.GetObject(), "content",
                        {0, 0, vertical ? 1080.0f : 5400.0f, vertical ? 10000.0f : 1000.0f});
        view = &viewport.GetObject().AddComponent<ScrollView>();
        view->content = engine::WeakOf(content);
        view->horizontal = !vertical;
        view->vertical = vertical;
        up = &Rect(Root(), "up", {0, 1100, 200, 100}).GetObject();
        down = &Rect(Root(), "down", {300, 1100, 200, 100}).GetObject();
        pager = &viewport.GetObject().AddComponentWith<ScrollViewPage>([&](ScrollViewPage& p) {
            p.SetScrollRect(view);
            p.SetMin(0);
            // The interval is negative sideways because the content's x falls as the pages
            // advance, while its y rises in the vertical case.
            p.SetInterval(vertical ? 1000.0f : -1080.0f);
            p.SetAxis(axis);
            p.SetVelCoeff(10);
            p.SetButtons(up, down);
            p.count = vertical ? 10 : 5;
        });
        // Recorded inside the event, since the pager is already gliding when Release returns and
        // later readings would no longer be those of the release.
        view->onEndDrag.Subscribe([this] {
            releasePos = pager->Position();
            releaseVelocity = pager->GetVelocity();
        });
    }
    float Y() const { return content->anchoredPosition.y; }
    // Runs frames until the glide ends; the frames it took, or -1.
    int Settle(int maxFrames = 600) {
        for (int i = 1; i <= maxFrames; ++i) {
            Frame();
            // Tested before the buttons: the frame that ends the glide may show them again, so
            // they are checked just on the frames before it.
            if (!pager->IsGliding()) return i;
            EXPECT_FALSE(up->ActiveSelf()) << "frame " << i;  // hidden while gliding
            EXPECT_FALSE(down->ActiveSelf()) << "frame " << i;
        }
        // Callers require a result above 0, so a glide that does not end fails the test.
        return -1;
    }
    // The page nearest to a position, computed here from the page spacing.
    static int Nearest(float pos, float interval = 1000.0f) { return int(std::lround(pos / interval)); }
};

TEST_F(Pager, TargetIsTheNearestExistingPageHalvesGoingToTheEvenOne) {
    struct Case {
        float pos;
        float target;
    };
    // Exact halves go to the even page: 500 to page 0, 1500 and 2500 both to page 2. The Nearest
    // helper rounds halves away from zero and would give page 1 for 500, so the two agree
    // everywhere but on such halves. Positions outside the list are held to page 0 or page 9.
    const Case cases[] = {
        {0, 0},       {499.9f, 0}, {500, 0},  {500.1f, 1000}, {1500, 2000}, {2500, 2000},
        {3500, 4000}, {-300, 0},   {-600, 0}, {8700, 9000},   {9400, 9000}, {99999, 9000},
    };
    for (const Case& c : cases) EXPECT_EQ(pager->GetTargetPos(c.pos), c.target) << c.pos;
    EXPECT_EQ(pager->IdxToPos(3), 3000.0f);

    // Pages that run backward from an offset; -25 lies half-way between pages 0 and 1.
    pager->SetMin(100);
    // Page i now rests at 100 - 250 i, so the four are at 100, -150, -400 and -650. For -275 the
    // index is (-275 - 100) / -250 = 1.5, which goes to the even page 2 at -400.
    pager->SetInterval(-250);
    pager->count = 4;
    const Case backward[] = {{100, 100}, {-25, 100}, {-30, -150}, {-275, -400}, {-2000, -650}, {400, 100}};
    for (const Case& c : backward) EXPECT_EQ(pager->GetTargetPos(c.pos), c.target) << c.pos;
}

TEST_F(Pager, ReleasedAtRestGlidesToTheNearestPage) {
    pager->SetPage(1);
    Press({540, 900});
    // Five moves of 100 shift the content by just 400, because the first of them is used up in
    // starting the drag.
    for (int i = 1; i <= 5; ++i) Move({540, 900.0f - 100.0f * float(i)});  // 400 on past page 1
    EXPECT_FALSE(up->ActiveSelf());
    EXPECT_FALSE(down->ActiveSelf());
    for (int i = 0; i < 60; ++i) Frame();  // the finger stays: the release carries no speed
    Release({540, 400});
    EXPECT_NEAR(releasePos, 1400.0f, 1e-3);
    EXPECT_NEAR(releaseVelocity, 0.0f, 1.0f);
    EXPECT_TRUE(pager->IsGliding());
    EXPECT_EQ(pager->TargetPos(), 1000.0f);
    ASSERT_GT(Settle(), 0);
    EXPECT_NEAR(Y(), 1000.0f, 2.0f);
    EXPECT_EQ(view->Velocity().y, 0.0f);
    EXPECT_TRUE(up->ActiveSelf());
    EXPECT_TRUE(down->ActiveSelf());
    // The end of a glide may be up to 2 units off the page, but once there the content must not
    // creep any further.
    const float rest = Y();
    Frame();
    EXPECT_EQ(Y(), rest);  // left where it arrived
}

TEST_F(Pager, AFlingCarriesTheChoiceOnByAFifthOfASecond) {
    pager->SetPage(1);
    Press({540, 900});
    for (int i = 1; i <= 4; ++i) Move({540, 900.0f - 150.0f * float(i)});
    Release({540, 300});
    ASSERT_GT(releaseVelocity, 1000.0f);
    // Released at 1450 with a speed of 3000, say, the sum is 1450 + 600 = 2050 and page 2 is
    // chosen, though the position alone would give page 1.
    const int withFling = Nearest(releasePos + releaseVelocity * 0.2f);
    // If both ways gave the same page, the check below would pass even with the speed left out.
    ASSERT_NE(withFling, Nearest(releasePos)) << "the fling should matter here";
    EXPECT_EQ(pager->TargetPos(), 1000.0f * float(withFling));
    ASSERT_GT(Settle(), 0);
    EXPECT_NEAR(Y(), 1000.0f * float(withFling), 2.0f);
    EXPECT_EQ(pager->CurrentPage(), withFling);
}

TEST_F(Pager, AFlingPastTheEndStopsAtTheLastPage) {
    pager->SetPage(8);
    Press({540, 950});
    for (int i = 1; i <= 4; ++i) Move({540, 950.0f - 230.0f * float(i)});
    Release({540, 30});
    ASSERT_GT(Nearest(releasePos + releaseVelocity * 0.2f), 9) << "the fling should reach past the end";
    // The sum points past page 9, but the target is held to the last page, so the glide does not
    // aim beyond the content's end.
    EXPECT_EQ(pager->TargetPos(), 9000.0f);
    ASSERT_GT(Settle(), 0);
    EXPECT_NEAR(Y(), 9000.0f, 2.0f);
    EXPECT_TRUE(up->ActiveSelf());
    EXPECT_FALSE(down->ActiveSelf());
}

TEST_F(Pager, ButtonsShowWhereThereIsAPageToGoTo) {
    struct Case {
        int count, page;
        bool up, down;
    };
    // A button is shown when there is a page on its side, so a single page or none at all hides
    // both.
    const Case cases[] = {
        {10, 0, false, true}, {10, 5, true, true},  {10, 9, true, false},
        {1, 0, false, false}, {0, 0, false, false}, {2, 1, true, false},
    };
    for (const Case& c : cases) {
        // The count is set before the jump, because SetPage decides at once, without a frame,
        // which buttons to show.
        pager->count = c.count;
        pager->SetPage(c.page);
        EXPECT_EQ(Y(), 1000.0f * float(c.page));
        EXPECT_EQ(up->ActiveSelf(), c.up) << c.count << " pages, page " << c.page;
        EXPECT_EQ(down->ActiveSelf(), c.down) << c.count << " pages, page " << c.page;
    }
}

TEST_F(Pager, ButtonsStepOnePageAndDoNothingAtTheEnds) {
    pager->SetPage(3);
    pager->OnClickDownButton();
    EXPECT_EQ(pager->TargetPos(), 4000.0f);
    // The glide has to end first: the next click counts from the page where the content rests.
    ASSERT_GT(Settle(), 0);
    EXPECT_NEAR(Y(), 4000.0f, 2.0f);
    EXPECT_TRUE(up->ActiveSelf());
    EXPECT_TRUE(down->ActiveSelf());
    pager->OnClickUpButton();
    EXPECT_EQ(pager->TargetPos(), 3000.0f);
    ASSERT_GT(Settle(), 0);
    EXPECT_NEAR(Y(), 3000.0f, 2.0f);

    pager->SetPage(9);
    pager->OnClickDownButton();
    EXPECT_FALSE(pager->IsGliding());
    pager->SetPage(0);
    pager->OnClickUpButton();
    EXPECT_FALSE(pager->IsGliding());
    EXPECT_FALSE(up->ActiveSelf());
    EXPECT_TRUE(down->ActiveSelf());
}

TEST_F(Pager, RestingBeforeTheFirstPageTheUpButtonIsHiddenAndDoesNothing) {
    // With the usual limits the scroll view would pull the content back from -1000 during the
    // frames below.
    view->movementType = MovementType::Unrestricted;
    pager->SetPage(-1);  // nearest index -1
    EXPECT_EQ(Y(), -1000.0f);
    EXPECT_FALSE(up->ActiveSelf());
    EXPECT_TRUE(down->ActiveSelf());
    pager->OnClickUpButton();
    EXPECT_FALSE(pager->IsGliding());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Y(), -1000.0f);
    // SetPage accepts -1 as it stands, but for a click the current page is held to 0. Down
    // therefore goes to 0 + 1 and not to -1 + 1, skipping the page right below.
    pager->OnClickDownButton();  // the page it counts as is page 0, so down goes to page 1
    EXPECT_EQ(pager->TargetPos(), 1000.0f);
}

TEST_F(Pager, ADragStopsAGlide) {
    pager->SetPage(2);
    pager->OnClickDownButton();
    Frame();
    ASSERT_TRUE(pager->IsGliding());
    Press({540, 500});
    Move({540, 600});
    Move({540, 650});
    // The glide is gone while the finger is still down. The buttons stay hidden, now because of
    // the drag, and are not to flash up between the two.
    EXPECT_FALSE(pager->IsGliding());
    EXPECT_FALSE(up->ActiveSelf());
    EXPECT_FALSE(down->ActiveSelf());
}

TEST_F(Pager, AJumpEndsAGlideUnderWay) {
    pager->OnClickDownButton();
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(pager->IsGliding());
    pager->SetPage(5);
    EXPECT_FALSE(pager->IsGliding());
    // Plenty of frames for a leftover of the first glide, which was heading for 1000, to show
    // itself. The position must be exactly 5000.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(Y(), 5000.0f);
    EXPECT_TRUE(up->ActiveSelf());
    EXPECT_TRUE(down->ActiveSelf());
}

TEST_F(Pager, VelocityIsReadAndWrittenAlongTheAxisOnly) {
    view->SetVelocity({30, 40});
    EXPECT_EQ(pager->GetVelocity(), 40.0f);
    // The part across the axis, 30, must survive the write.
    pager->SetVelocity(7);
    EXPECT_EQ(view->Velocity(), Vec2(30, 7));
}

// TEST_F builds its fixture without arguments, so the sideways setup needs a type of its own to
// pass the axis on.
struct SidewaysPager : Pager {
    SidewaysPager() : Pager(Axis::Horizontal) {}
};

// Pages of a row run leftward: page i rests at x = -1080 i.
TEST_F(SidewaysPager, AFlickLeftGoesToTheNextPage) {
    Press({900, 500});
    for (int i = 1; i <= 4; ++i) Move({900.0f - 120.0f * float(i), 500});
    Release({420, 500});
    ASSERT_LT(releaseVelocity, 0.0f);
    // The position is divided by the negative spacing: -360 / -1080 = 0.33 gives page 0. The
    // finger has not gone half a page, so reaching page 1 depends on the speed, which the next
    // check confirms.
    ASSERT_EQ(Nearest(releasePos, -1080.0f), 0);
    ASSERT_EQ(Nearest(releasePos + releaseVelocity * 0.2f, -1080.0f), 1);
    ASSERT_GT(Settle(), 0);
    EXPECT_NEAR(content->anchoredPosition.x, -1080.0f, 2.0f);
    // The flick leaves the other axis alone.
    EXPECT_EQ(content->anchoredPosition.y, 0.0f);
    EXPECT_EQ(pager->CurrentPage(), 1);
}

}  // namespace
