/*
 * Checks list layouts that keep views just for the entries meeting a scroll mask and hand the view
 * of an entry that left to one that arrived. A list is configured inside a callback, given its
 * entries by Init, and brings its views up to date on the next Frame, so the tests change
 * something (the entries, the scroll position, the mask), run a frame and then compare. Three
 * records are held against each other: the entry a view remembers, the journal the init and
 * release hooks write, and the number of views the item template has built. The grid tests reuse
 * the same scene and add rows, columns and a count fitted to the mask's width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/ui_fixture.h"
#include "lib/ui/reusable_grid_layout.h"
#include "lib/ui/reusable_horizontal_layout.h"
#include "lib/ui/reusable_vertical_layout.h"

using engine::Object;
using engine::Rect;
using engine::Vec2;
using namespace engine::ui;
using namespace Nadir::Lib::UI::Common;

namespace {

// The item view: remembers the entry it shows.
class ListItemView : public engine::Component {
  public:
    // -1 means that the view shows no entry. It can't be 0, which is the first entry.
    int entry = -1;
};

// The hooks write "init k" and "release k".
template <class Base>
class JournaledList : public Base {
  public:
    // May stay null: a list built without MakeList has no journal, and the hooks then skip the
    // writing.
    ui_test::Journal* journal = nullptr;
    using Base::LeftTopPosition;
    using Base::Resize;
    using Base::TotalSize;
    engine::ui::RectTransform* Content() const { return this->thisRectTm.Get(); }

  protected:
    void InitObj(ListItemView& obj, const int& entry) override {
        obj.entry = entry;
        if (journal) journal->push_back("init " + std::to_string(entry));
    }
    // Checks that a release names the entry the view was last given. As the view is set back to -1
    // afterwards, a second release with no init between them would compare -1 with the entry and
    // fail.
    void ReleaseObj(ListItemView& obj, const int& entry) override {
        EXPECT_EQ(obj.entry, entry);
        obj.entry = -1;
        if (journal) journal->push_back("release " + std::to_string(entry));
    }
};

using VerticalList = JournaledList<ReusableVerticalLayout<ListItemView, int>>;
using HorizontalList = JournaledList<ReusableHorizontalLayout<ListItemView, int>>;
using GridList = JournaledList<ReusableGridLayout<ListItemView, int>>;

// Entry k has the value k, so a list of shown values can be compared directly with a range of
// indexes. Zero gives an empty list; n must not be negative, because the cast would turn it into a
// huge size.
std::vector<int> Entries(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// A scroll view over the top 1000 units of the screen; its content holds the sample item view that
// the layout copies. Views are counted as the item template builds them.
struct ListFixture : ui_test::UiFixture {
    // The layout looks its views up by this name, so the registered template and the name given to
    // SetPrefab have to agree.
    static constexpr const char* kItem = "ListItem";
    ScrollView* view = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ListItemView* sample = nullptr;
    // Rises when the template runs, not when a pooled view is used again, so an unchanged count
    // proves reuse.
    int built = 0;

    ListFixture() {
        // Registered before the sample is made below, since the sample comes from the same
        // template.
        e.RegisterTemplate(kItem, [this](Object& root) {
            ++built;
            RectTransform::Require(root);
            root.AddComponent<Image>();
            root.AddComponent<ListItemView>();
        });
        Image& vp = ImageAt(Root(), "viewport", {0, 0, 1080, 1000});
        vp.GetObject().AddComponent<RectMask>();
        viewport = vp.GetObject().GetComponent<RectTransform>();
        content = &Rect(vp.GetObject(), "content", {0, 0, 1080, 1000});
        view = &vp.GetObject().AddComponent<ScrollView>();
        view->content = engine::WeakOf(content);
        Object& s = e.Instantiate(kItem, {}, 0.0f, &content->GetObject());
        // The list derives its names from this one: "Holder(Item)" for the holder and "Item(3)"
        // for the view of entry 3.
        s.SetName("Item");
        sample = s.GetComponent<ListItemView>();
        built = 0;  // the sample is not a view of the list
    }

    // A layout over the fixture's content and mask, item size 1080 x 100.
    template <class L, class F>
    L& MakeList(F&& configure) {
        // The list is added to the viewport's own object. The caller's part runs last, so it can
        // replace the item size set here, as the horizontal and grid lists do.
        return view->GetObject().AddComponentWith<L>([&](L& l) {
            l.journal = &journal;
            l.SetRects(content, viewport);
            l.SetPrefab(sample, kItem);
            l.SetItemSize({1080, 100});
            configure(l);
        });
    }
    VerticalList& Vertical(float space = 10.0f, RectOffset viewPadding = {}) {
        return MakeList<VerticalList>([&](VerticalList& l) {
            l.SetSpace(space);
            l.SetViewPadding(viewPadding);
        });
    }
    // The entries whose views are shown, in entry order, read from the views themselves.
    template <class L>
    std::vector<int> ShownEntries(const L& list) const {
        // Reads what the views were told to show instead of asking the list for its indexes, so a
        // view set up with the wrong entry is noticed too.
        std::vector<int> out;
        for (ListItemView* v : list.GetShowingList()) out.push_back(v->entry);
        return out;
    }
    // Both ends are included: Range(4, 13) has ten numbers. A first above the last gives an empty
    // list.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> v;
        for (int i = first; i <= last; ++i) v.push_back(i);
        return v;
    }
    // Ends a list of a table's row; the next row starts from the top, at rest.
    void Discard(engine::Component& list) {
        e.Destroy(&list);
        // Lets the destruction take effect before the content moves back and another list is added
        // to the same object.
        Frame();
        content->anchoredPosition = {};
        view->StopMovement();
    }
    // Moves the content directly, without a finger, and gives the list one frame to notice. A
    // larger y lifts the content and brings later entries into the mask.
    void ScrollTo(float y) {
        content->anchoredPosition.y = y;
        Frame();
    }
};

TEST_F(ListFixture, VerticalGeometryOfAHundredEntries) {
    VerticalList& list = Vertical(10.0f);
    list.Init(Entries(100));
    EXPECT_EQ(list.CurSize().y, 10990.0f);  // 100 x 100 + 99 x 10
    EXPECT_EQ(list.CurSize().x, 1080.0f);
    EXPECT_EQ(content->Size().y, 10990.0f);
    // Entry 3 begins after three steps of 100 + 10. Positions run down from the content's top,
    // hence the minus sign.
    EXPECT_EQ(list.LeftTopPosition(3).y, -330.0f);
    EXPECT_EQ(list.LeftTopPosition(3).x, 0.0f);
    // The content is pinned by its top-left corner, wherever its anchors were.
    EXPECT_EQ(content->anchorMin, Vec2(0, 1));
    EXPECT_EQ(content->anchorMax, Vec2(0, 1));
    EXPECT_EQ(content->pivot, Vec2(0, 1));
}

TEST_F(ListFixture, PaddingAndSpaceGrowTheContentAndShiftTheEntries) {
    struct Case {
        int n;
        float space;
        RectOffset padding;
        Vec2 total;
        Vec2 leftTop1;
    };
    // The padding is given as left, right, top, bottom. With {5, 7, 20, 30} and three entries the
    // width is 1080 + 5 + 7 = 1092 and the height 300 + 20 + 30 = 350, while entry 1 starts at x =
    // 5 and y = -(20 + 100) = -120. Space counts between entries, so an empty list is 0 high and
    // not -10. A position is worked out from the index alone: the first two rows ask for entry 1,
    // which their lists do not have.
    const Case cases[] = {
        {0, 10, {}, {1080, 0}, {0, -110}},
        {1, 10, {}, {1080, 100}, {0, -110}},
        {3, 0, {5, 7, 20, 30}, {1092, 350}, {5, -120}},
        {4, 25, {0, 0, 40, 0}, {1080, 515}, {0, -165}},
    };
    for (const Case& c : cases) {
        VerticalList& list = MakeList<VerticalList>([&](VerticalList& l) {
            l.SetSpace(c.space);
            l.SetPadding(c.padding);
        });
        list.Init(Entries(c.n));
        EXPECT_EQ(list.CurSize(), c.total) << "n=" << c.n;
        EXPECT_EQ(list.LeftTopPosition(1), c.leftTop1) << "n=" << c.n;
        e.Destroy(&list);
        Frame();
    }
}

TEST_F(ListFixture, HorizontalGeometry) {
    HorizontalList& list = MakeList<HorizontalList>([](HorizontalList& l) {
        l.SetItemSize({200, 300});
        l.SetSpace(15);
        l.SetPadding({10, 20, 5, 6});
    });
    list.Init(Entries(5));
    // That is 1000 + 30 + 60 = 1090 wide and 311 high. Entry 2 sits at x = 2 x 215 + 10 = 440; the
    // top padding of 5 pushes it down, and the space has no effect on the height.
    EXPECT_EQ(list.CurSize(), Vec2(200 * 5 + 10 + 20 + 15 * 4, 300 + 5 + 6));
    EXPECT_EQ(list.LeftTopPosition(2), Vec2(215 * 2 + 10, -5));
    EXPECT_EQ(list.ElementInterval(), 215.0f);
}

// The mask is 1000 high and the entries 100 high with 10 between them, so the content at y shows
// the entries meeting [-y - 1000, -y].
TEST_F(ListFixture, ShowsExactlyTheEntriesMeetingTheMaskEdgesIncluded) {
    struct Case {
        float y;
        RectOffset viewPadding;
        int first, last;
    };
    // Entry i runs from -110 i down to -110 i - 100. At y = 200 the mask covers -1200 to -200:
    // entry 1 ends at -210 and is still in, entry 0 ends at -100 and is out, entry 10 starts at
    // -1100 and is in, entry 11 starts at -1210 and is out. The view padding enlarges the entries
    // for this test alone. The last row is the furthest regular scroll, 10990 - 1000 = 9990.
    const Case cases[] = {
        {0, {}, 0, 9},               // entry 9's top at -990 is inside, entry 10's at -1100 is not
        {100, {}, 0, 10},            // entry 0's bottom and entry 10's top both touch the mask's edges
        {100.5f, {}, 1, 10},         // entry 0 has left by half a unit
        {99.5f, {}, 0, 9},           // entry 10 is half a unit short
        {0, {0, 0, 100, 0}, 0, 10},  // grown upward by 100, entry 10 reaches the mask's bottom
        {200, {}, 1, 10},
        {200, {0, 0, 0, 100}, 0, 10},  // grown downward by 100, entry 0 reaches the mask's top
        {9990, {}, 90, 99},            // the end of the list
    };
    for (const Case& c : cases) {
        VerticalList& list = Vertical(10.0f, c.viewPadding);
        list.Init(Entries(100));
        ScrollTo(c.y);
        EXPECT_EQ(ShownEntries(list), Range(c.first, c.last)) << "y=" << c.y;
        EXPECT_EQ(list.ShowingCount(), c.last - c.first + 1) << "y=" << c.y;
        EXPECT_TRUE(list.IsLoadFinished());
        Discard(list);
    }
}

TEST_F(ListFixture, NothingIsShownBeforeInitAndViewsAppearAtTheNextPass) {
    VerticalList& list = Vertical();
    Frame();
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(list.IsLoadFinished());
    list.Init(Entries(100));
    // Init returns with no views made. Code that needs a view has to wait for the next frame, and
    // IsLoadFinished tells when that has happened.
    EXPECT_EQ(list.ShowingCount(), 0);
    EXPECT_FALSE(list.IsLoadFinished());
    EXPECT_FALSE(sample->GetObject().ActiveSelf());  // the sample is hidden once the list is set
    Frame();
    EXPECT_EQ(list.ShowingCount(), 10);
    EXPECT_EQ(built, 10);
    EXPECT_TRUE(list.IsLoadFinished());
}

TEST_F(ListFixture, ViewsSitInAHolderBesideTheSampleNamedByTheirEntries) {
    VerticalList& list = Vertical();
    list.Init(Entries(100));
    Frame();
    RectTransform* holder = list.Holder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetObject().Name(), "Holder(Item)");
    EXPECT_EQ(holder->GetObject().Parent(), &content->GetObject());
    // Anchored to both corners with nothing added to its size, the holder keeps the size of the
    // content when that grows or shrinks.
    EXPECT_EQ(holder->anchorMin, Vec2(0, 0));
    EXPECT_EQ(holder->anchorMax, Vec2(1, 1));
    EXPECT_EQ(holder->sizeDelta, Vec2(0, 0));
    Object& third = list.GetShowingObj(3);
    EXPECT_EQ(third.Name(), "Item(3)");
    EXPECT_EQ(third.Parent(), &holder->GetObject());
    RectTransform* r = third.GetComponent<RectTransform>();
    EXPECT_EQ(r->anchoredPosition, Vec2(0, -330));
    EXPECT_EQ(r->sizeDelta, Vec2(1080, 100));
    // Entry 50 exists in the list but has no view at this scroll position, and asking for its view
    // throws instead of making one.
    EXPECT_THROW(list.GetShowingObj(50), std::out_of_range);
}

// GetWorldRect works from the entry's index, so here it is compared with the rectangle of the real
// view at several screen scales.
TEST_F(ListFixture, WorldRectOfAnEntryIsWhereItsViewIsOnAnyScreen) {
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{540, 960}, Vec2{720, 1600}}) {
        input.SetScreenSize(int(screen.x), int(screen.y));
        VerticalList& list = Vertical();
        list.Init(Entries(100));
        ScrollTo(250);
        // At y = 250 the mask covers -1250 to -250. Entry 2 (-220 to -320) and entry 11 (-1210 to
        // -1310) are the first and last in sight, both cut by the mask's edge, and entry 5 lies
        // wholly inside.
        for (int i : {2, 5, 11}) {
            engine::Rect want = list.GetShowingObj(i).GetComponent<RectTransform>()->WorldRect();
            engine::Rect got = list.GetWorldRect(i);
            EXPECT_NEAR(got.x, want.x, 1e-3) << screen.x << " entry " << i;
            EXPECT_NEAR(got.y, want.y, 1e-3) << screen.x << " entry " << i;
            EXPECT_NEAR(got.w, want.w, 1e-3) << screen.x << " entry " << i;
            EXPECT_NEAR(got.h, want.h, 1e-3) << screen.x << " entry " << i;
        }
        Discard(list);
    }
}

TEST_F(ListFixture, ScrollingByOneItemReusesTheViewThatLeft) {
    VerticalList& list = Vertical(10.0f);
    list.Init(Entries(100));
    Frame();
    Object* first = &list.GetShowingObj(0);
    journal.clear();
    ScrollTo(110);
    // The release has to come first: it frees the view that entry 10 then takes. With the order
    // turned round the pool would be empty at the init, and an eleventh view would be built.
    EXPECT_EQ(journal, (ui_test::Journal{"release 0", "init 10"}));
    EXPECT_EQ(&list.GetShowingObj(10), first);
    EXPECT_EQ(first->Name(), "Item(10)");
    EXPECT_EQ(built, 10);
    EXPECT_EQ(list.PoolCount(), 0);
}

TEST_F(ListFixture, AFlingDownAThousandEntriesKeepsTheSameViews) {
    VerticalList& list = Vertical(10.0f);
    list.Init(Entries(1000));
    // Warms the list up. At rest ten entries fit, but at y = 100 there are eleven, so the eleventh
    // view is built here and not in the middle of the fling, where the count must stand still.
    ScrollTo(100);  // both edges touching: the most entries the mask can show at once
    ASSERT_EQ(list.ShowingCount(), 11);
    ScrollTo(0);
    const int views = built;
    ASSERT_EQ(views, 11);
    const size_t objects = e.ObjectCount();
    // A fast flick: 910 units in seven frames, then let go.
    Press({540, 980});
    for (int i = 1; i <= 7; ++i) Move({540, 980.0f - 130.0f * float(i)});
    Release({540, 70});
    ASSERT_GT(view->Velocity().y, 3000.0f);
    int frames = 0;
    // The limit on frames turns a glide that does not die down into a failure instead of an
    // endless loop.
    while (view->Velocity().y != 0.0f && frames < 600) {
        Frame();
        ++frames;
        const float y = content->anchoredPosition.y;
        // Entry i meets the mask when -110 i >= -y - 1000 and -110 i - 100 <= -y.
        const int first = int(std::ceil((y - 100.0f) / 110.0f));
        // At y = 440 this gives ceil(340 / 110) = 4 and floor(1440 / 110) = 13, ten entries. The
        // mask and one entry together span ten steps of 110, so there are ten in sight, or eleven
        // when both edges touch exactly.
        const int last = int(std::floor((y + 1000.0f) / 110.0f));
        ASSERT_EQ(ShownEntries(list), Range(std::max(first, 0), std::min(last, 999))) << "frame " << frames;
        ASSERT_EQ(built, views) << "frame " << frames;
        // A view is either showing or in the pool. A smaller sum would mean that one got lost on
        // the way.
        ASSERT_EQ(list.ShowingCount() + list.PoolCount(), views) << "frame " << frames;
    }
    EXPECT_LT(frames, 600);
    EXPECT_GT(content->anchoredPosition.y, 20 * 110.0f);  // it really went a long way
    EXPECT_EQ(e.ObjectCount(), objects);
}

// A second Init lets go of the old views at once, before it returns, but fills the new ones on the
// next frame. In between the list shows nothing and its pool holds ten views.
TEST_F(ListFixture, InitWithAShorterListReleasesEveryViewFirst) {
    VerticalList& list = Vertical();
    list.Init(Entries(100));
    Frame();
    journal.clear();
    // These values differ from their positions (7 is at index 0), so the hooks must be handed the
    // entry itself and not its index.
    list.Init({7, 8, 9});
    ui_test::Journal released = journal;
    // Sorted on both sides, because the order in which the views are released is not part of what
    // is checked.
    std::sort(released.begin(), released.end());
    ui_test::Journal want;
    for (int i = 0; i < 10; ++i) want.push_back("release " + std::to_string(i));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(released, want);
    EXPECT_EQ(list.ShowingCount(), 0);
    EXPECT_EQ(list.PoolCount(), 10);
    Frame();
    // Ten releases from Init and three inits from this frame.
    EXPECT_EQ(journal.size(), 13u);  // then the three new entries, into pooled views
    EXPECT_EQ(ShownEntries(list), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(built, 10);
    EXPECT_EQ(list.PoolCount(), 7);
    EXPECT_EQ(list.CurSize().y, 320.0f);
    list.Clear();
    EXPECT_EQ(list.ShowingCount(), 0);
    // The three views in use join the seven that were waiting.
    EXPECT_EQ(list.PoolCount(), 10);
}

TEST_F(ListFixture, ChildrenOrderFollowsTheEntriesAfterScrolling) {
    using Order = VerticalList::ChildrenOrderOption;
    for (Order order : {Order::Forward, Order::Reverse}) {
        VerticalList& list = MakeList<VerticalList>([&](VerticalList& l) {
            l.SetSpace(10);
            l.SetChildrenOrder(order);
        });
        list.Init(Entries(100));
        Frame();
        // At y = 440 entries 0 to 3 are gone and their views serve entries 10 to 13. Unless the
        // list reorders the children, the reused views keep their old places among the siblings
        // and the order no longer follows the entries.
        ScrollTo(440);  // four views leave the top and are reused at the bottom
        std::vector<int> siblings;
        // Views waiting in the pool may also be children of the holder. They are inactive and have
        // no place in the order.
        for (Object* child : list.Holder()->GetObject().Children())
            if (child->ActiveSelf()) siblings.push_back(child->GetComponent<ListItemView>()->entry);
        std::vector<int> want = Range(4, 13);
        if (order == Order::Reverse) std::reverse(want.begin(), want.end());
        EXPECT_EQ(siblings, want) << int(order);
        list.Clear();
        // The holder hangs under the content and not under the list's own object, so it is removed
        // here by hand. This comes before Discard, while the list can still be asked for it, and
        // after Clear, so the views are released while they exist.
        e.Destroy(&list.Holder()->GetObject());
        Discard(list);
    }
}

TEST_F(ListFixture, ContentSizeReachesTheMaskAndTheLayoutElement) {
    auto& element = content->GetObject().AddComponent<LayoutElement>();
    VerticalList& list = MakeList<VerticalList>([&](VerticalList& l) {
        l.SetSpace(10);
        // The second argument is the largest size the mask may take. Three entries need 320, so
        // the mask shrinks to that; fifty need 50 x 100 + 49 x 10 = 5490, so it stops at 1000. The
        // layout element is told the full content size in both cases.
        l.SetResizableMaskSize(true, {2000, 1000});
        l.SetLayoutElement(&element);
    });
    list.Init(Entries(3));
    EXPECT_EQ(viewport->Size(), Vec2(1080, 320));
    EXPECT_EQ(element.minHeight, 320.0f);
    EXPECT_EQ(element.preferredHeight, 320.0f);
    EXPECT_EQ(element.preferredWidth, 1080.0f);
    list.Init(Entries(50));
    EXPECT_EQ(viewport->Size(), Vec2(1080, 1000));  // held at the largest mask allowed
    EXPECT_EQ(element.minHeight, 5490.0f);
}

TEST_F(ListFixture, DisablingClearsTheLoadedFlagUntilTheNextPass) {
    VerticalList& list = Vertical();
    list.Init(Entries(20));
    Frame();
    ASSERT_TRUE(list.IsLoadFinished());
    list.SetEnabled(false);
    EXPECT_FALSE(list.IsLoadFinished());
    list.SetEnabled(true);
    Frame();
    EXPECT_TRUE(list.IsLoadFinished());
    // Enable is a different switch from SetEnabled: it turns off the objects of the content and
    // the mask, not just the component.
    list.Enable(false);
    EXPECT_FALSE(content->GetObject().ActiveSelf());
    EXPECT_FALSE(viewport->GetObject().ActiveSelf());
}

TEST_F(ListFixture, ATemplateThatNamesNothingIsReportedWhenTheListIsBuilt) {
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level l, std::string_view, std::string_view m) {
        if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    // Built without MakeList, which would name the registered template. Init is not called, so the
    // error must come from building the list.
    view->GetObject().AddComponentWith<VerticalList>([&](VerticalList& l) {
        l.SetRects(content, viewport);
        l.SetPrefab(sample, "NoSuchItem");
    });
    // Done before the assertion, which leaves the test when it fails: the listener holds a
    // reference to the local vector and must not outlive it.
    engine::log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"NoSuchItem\""), std::string::npos) << errors[0];
}

TEST_F(ListFixture, AViewDestroyedFromOutsideIsReplaced) {
    VerticalList& list = Vertical();
    list.Init(Entries(100));
    Frame();
    e.Destroy(&list.GetShowingObj(4));
    Frame();  // the destruction lands at the end of this frame
    Frame();
    EXPECT_EQ(ShownEntries(list), Range(0, 9));
    // Ten views at first and one in place of the lost one. The pool was empty, as the ten were all
    // in use, so the replacement had to be built.
    EXPECT_EQ(built, 11);
}

// ---------------------------------------------------------------- grid

struct GridFixture : ListFixture {
    // Both counts are set, but just one is used: the column count when lines run horizontally, the
    // row count when they run vertically. The padding adds 10 to the width and 16 to the height.
    GridList& Grid(int column, bool middleAlign = false, GridAxis axis = GridAxis::Horizontal, int row = 1) {
        return MakeList<GridList>([&](GridList& l) {
            l.SetItemSize({200, 150});
            l.SetSpace({20, 10});
            l.SetPadding({5, 5, 8, 8});
            l.SetColumn(column);
            l.SetRow(row);
            l.SetStartAxis(axis);
            l.SetMiddleAlign(middleAlign);
        });
    }
};

TEST_F(GridFixture, CountsAndCellsOfRowsAndColumns) {
    struct Case {
        GridAxis axis;
        int perLine;
        bool middleAlign;
        int n;
        int columns, rows;
        int probe;
        int probeColumn, probeRow;
    };
    // Ten entries, four to a row, need three rows, and entry 5 is in column 5 % 4 = 1, row 5 / 4 =
    // 1. The size is then 4 x 200 + 60 + 10 = 870 by 3 x 150 + 20 + 16 = 486, and entry 5 starts
    // at (225, -168). With the vertical axis the roles swap: entry 7, three to a column, is in
    // column 7 / 3 = 2, row 7 % 3 = 1.
    const Case cases[] = {
        {GridAxis::Horizontal, 4, false, 10, 4, 3, 5, 1, 1},
        {GridAxis::Horizontal, 4, true, 10, 4, 3, 9, 1, 2},
        {GridAxis::Horizontal, 4, true, 3, 3, 1, 2, 2, 0},
        {GridAxis::Horizontal, 4, false, 3, 4, 1, 2, 2, 0},
        {GridAxis::Horizontal, 4, false, 0, 4, 1, 0, 0, 0},  // an empty list still has one row
        {GridAxis::Vertical, 3, false, 10, 4, 3, 7, 2, 1},
        {GridAxis::Vertical, 3, true, 2, 1, 2, 1, 0, 1},
        {GridAxis::Vertical, 3, false, 0, 1, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The same number goes in as column and as row count, so the axis alone decides which way
        // it applies.
        GridList& list = Grid(c.perLine, c.middleAlign, c.axis, c.perLine);
        list.Init(Entries(c.n));
        const Vec2 want{200.0f * float(c.columns) + 10.0f + 20.0f * float(std::max(c.columns - 1, 0)),
                        150.0f * float(c.rows) + 16.0f + 10.0f * float(std::max(c.rows - 1, 0))};
        EXPECT_EQ(list.CurSize(), want) << "n=" << c.n << " per line " << c.perLine;
        EXPECT_EQ(list.LeftTopPosition(c.probe),
                  Vec2(220.0f * float(c.probeColumn) + 5.0f, -(160.0f * float(c.probeRow) + 8.0f)))
            << "n=" << c.n << " probe " << c.probe;
        e.Destroy(&list);
        Frame();
    }
}

TEST_F(GridFixture, MiddleAlignNarrowsOnlyAShortList) {
    // With fewer entries than columns the content is as wide as the entries it has: 650 for three
    // instead of 870. Nine entries keep the full width although their last row holds a single one.
    GridList& aligned = Grid(4, true);
    aligned.Init(Entries(3));
    EXPECT_EQ(aligned.CurSize().x, 3 * 200 + 2 * 20 + 10.0f);
    aligned.Init(Entries(4));
    EXPECT_EQ(aligned.CurSize().x, 4 * 200 + 3 * 20 + 10.0f);
    aligned.Init(Entries(9));
    EXPECT_EQ(aligned.CurSize().x, 4 * 200 + 3 * 20 + 10.0f);
}

TEST_F(GridFixture, ShowsTheRowsInSight) {
    GridList& list = Grid(4);
    list.Init(Entries(100));  // rows of 160 from y = -8: row r spans [-8 - 160 r - 150, -8 - 160 r]
    ScrollTo(500);            // the mask spans [-1500, -500]: rows 3 (bottom -638) to 9 (top -1448)
    // Rows come in whole: row 3 starts with entry 3 x 4 = 12 and row 9 ends with entry 9 x 4 + 3 =
    // 39. Row 2 ends at -478, above the mask, and row 10 starts at -1608, below it.
    EXPECT_EQ(ShownEntries(list), Range(12, 39));
    engine::Rect want = list.GetShowingObj(13).GetComponent<RectTransform>()->WorldRect();
    engine::Rect got = list.GetWorldRect(13);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, 200.0f);
    EXPECT_EQ(got.h, 150.0f);
}

TEST_F(GridFixture, ACountThatIsNotPositiveIsRefused) {
    struct Case {
        GridAxis axis;
        int column, row;
        const char* message;
    };
    // The count on the other axis is valid in these rows, so the message must name the one the
    // axis uses.
    const Case cases[] = {
        {GridAxis::Horizontal, 0, 3, "invalid column value : 0"},
        {GridAxis::Horizontal, -2, 3, "invalid column value : -2"},
        {GridAxis::Vertical, 3, 0, "invalid row value : 0"},
        {GridAxis::Vertical, 3, -1, "invalid row value : -1"},
    };
    for (const Case& c : cases) {
        GridList& list = Grid(c.column, false, c.axis, c.row);
        try {
            // The counts are checked in Init and not in the setters, so a list with a wrong count
            // can be built and fails here.
            list.Init(Entries(10));
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::runtime_error& err) {
            EXPECT_EQ(std::string(err.what()), c.message);
        }
        Frame();  // and the pass does nothing for a list that was never set
        EXPECT_EQ(list.ShowingCount(), 0);
        e.Destroy(&list);
        Frame();
    }
    // The other axis's count does not matter.
    GridList& rows = Grid(0, false, GridAxis::Vertical, 2);
    EXPECT_NO_THROW(rows.Init(Entries(5)));
}

TEST_F(GridFixture, FlexibleCountFitsTheMaskAndFollowsItsWidth) {
    GridList& list = MakeList<GridList>([&](GridList& l) {
        l.SetItemSize({200, 150});
        l.SetSpace({20, 10});
        // A column count of 0 makes Init throw when the count is not flexible.
        l.SetColumn(0);  // fitted from the mask instead
        l.SetFlexibleCount(true);
    });
    // Set before Init, which takes the count from the mask's width at that moment. The first
    // column needs 200 and a further one 220, so the count is 1 + floor(700 / 220) = 4.
    viewport->sizeDelta.x = 900;  // (900 - 200) / 220 = 3.18: four across
    list.Init(Entries(40));
    EXPECT_EQ(list.Column(), 4);
    EXPECT_EQ(list.MaskRect().w, 900.0f);
    Frame();
    const int views = built;
    journal.clear();

    // This step and the next put the limit for a new layout between 0.05 and 0.2 units. The
    // remembered mask width stays at 900 as long as nothing is laid out.
    viewport->sizeDelta.x = 900.05f;  // too small a change to lay out again
    Frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(list.MaskRect().w, 900.0f);

    viewport->sizeDelta.x = 900.2f;  // laid out again: every view let go and shown anew
    Frame();
    // The column count is the same at 900.2, yet the views are still released and set up again:
    // the change in width decides, not the change in count.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& s) { return s.rfind("release", 0) == 0; }),
              views);
    EXPECT_NEAR(list.MaskRect().w, 900.2f, 1e-4);
    EXPECT_EQ(list.Column(), 4);

    viewport->sizeDelta.x = 460;  // (460 - 200) / 220 = 1.18: two across
    Frame();
    EXPECT_EQ(list.Column(), 2);
    EXPECT_EQ(list.CurSize().x, 420.0f);
    // Here (100 - 200) / 220 is negative, and the count must still not fall below one.
    viewport->sizeDelta.x = 100;  // narrower than one item: still one
    Frame();
    EXPECT_EQ(list.Column(), 1);
}

}  // namespace
