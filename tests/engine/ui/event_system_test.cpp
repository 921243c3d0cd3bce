/*
 * Feeds pointer input through the fixture and checks which UI handlers hear about it, and in what
 * order. Input is queued, a frame delivers it, and the results show up either in the journal
 * written by recorders or in the counters fed by button events. The tests pin down the life of a
 * gesture: the object under the pointer or its nearest handling ancestor takes the press, keeps it
 * until the release, and can lose its click to a drag. They also cover objects that are disabled,
 * deactivated or destroyed along the way.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "ui_fixture.h"

using engine::Object;
using engine::Vec2;
using namespace engine::ui;
using Lines = std::vector<std::string>;

namespace {

struct ButtonCounts {
    int click = 0, press = 0, release = 0;
};

struct Events : ui_test::UiFixture {
    ButtonCounts counts;
    // Puts the image on the object before the button; the tint test relies on the button ending up
    // with a target graphic without setting one. The subscriptions write to the fixture's
    // counters, so several buttons in one test would add to the same numbers.
    Button& MakeButton(Object& parent, std::string name, engine::Rect area) {
        Image& img = ImageAt(parent, std::move(name), area);
        Button& b = img.GetObject().AddComponent<Button>();
        b.onClick.Subscribe([this] { ++counts.click; });
        b.onPress.Subscribe([this] { ++counts.press; });
        b.onRelease.Subscribe([this] { ++counts.release; });
        return b;
    }
};

TEST_F(Events, TouchOnAButtonEntersPressesReleasesClicksThenExits) {
    Image& img = ImageAt(Root(), "b", {100, 100, 200, 100});
    Record(img.GetObject(), "b");
    Press({150, 150});
    EXPECT_EQ(journal, (Lines{"b.Enter", "b.Down"}));
    journal.clear();
    // Press has already delivered its events, so this extra frame shows that holding still sends
    // nothing more.
    Frame();
    EXPECT_TRUE(journal.empty());
    Release({150, 150});
    // A touch stops existing once lifted, hence the Exit after the click. The mouse test further
    // down expects none.
    EXPECT_EQ(journal, (Lines{"b.Up", "b.Click", "b.Exit"}));
}

TEST_F(Events, PressAndReleaseInOneFrameStillClick) {
    Button& b = MakeButton(Root(), "b", {100, 100, 200, 100});
    // Both are queued before a single Frame, so the press must not be lost or overwritten by the
    // release that follows it.
    input.QueuePress({150, 150});
    input.QueueRelease({150, 150});
    Frame();
    EXPECT_EQ(counts.click, 1);
    EXPECT_EQ(counts.press, 1);
    EXPECT_EQ(counts.release, 1);
    EXPECT_FALSE(b.IsPressed());
}

TEST_F(Events, ButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
    Button& b = MakeButton(Root(), "b", {100, 100, 200, 100});
    Graphic* g = b.targetGraphic.Get();
    ASSERT_NE(g, nullptr);
    g->color = {1, 0, 0, 1};
    Press({150, 150});
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(g->Tint(), b.colors.pressed);
    EXPECT_EQ(g->color, (engine::Color{1, 0, 0, 1}));  // its own colour is left alone
    Move({500, 500});                                  // slid off: no longer pressed
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(g->Tint(), b.colors.normal);
    Release({500, 500});
    EXPECT_EQ(counts.click, 0);
    b.SetInteractable(false);
    EXPECT_EQ(g->Tint(), b.colors.disabled);
}

TEST_F(Events, ReleasingOffTheButtonDoesNotClick) {
    MakeButton(Root(), "b", {100, 100, 200, 100});
    Press({150, 150});
    // The button ends at y 200, so 400 is well outside. The release is still owed to the button
    // that took the press, but the click is not.
    Move({150, 400});
    Release({150, 400});
    EXPECT_EQ(counts.press, 1);
    EXPECT_EQ(counts.release, 1);
    EXPECT_EQ(counts.click, 0);
}

TEST_F(Events, ANonInteractableButtonTakesThePressButFiresNothing) {
    Image& panel = ImageAt(Root(), "panel", {0, 0, 1080, 1920});
    Record(panel.GetObject(), "panel");
    Button& b = MakeButton(panel.GetObject(), "b", {100, 100, 200, 100});
    b.SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(counts.click + counts.press + counts.release, 0);
    // The press stopped at the button: the panel only saw the pointer come and go.
    EXPECT_EQ(journal, (Lines{"panel.Enter", "panel.Exit"}));
    b.SetInteractable(true);
    Tap({150, 150});
    EXPECT_EQ(counts.click, 1);
}

TEST_F(Events, ReleaseFollowsAPressEvenIfTheButtonWasSwitchedOffMeanwhile) {
    Button& b = MakeButton(Root(), "b", {100, 100, 200, 100});
    Press({150, 150});
    // Press and release must stay paired, or a listener that started something on press would
    // never stop it. Switching the button off therefore suppresses the click but not the release.
    b.SetInteractable(false);
    Release({150, 150});
    EXPECT_EQ(counts.press, 1);
    EXPECT_EQ(counts.release, 1);
    EXPECT_EQ(counts.click, 0);
    // Deactivated mid-press: the release comes at once.
    b.SetInteractable(true);
    Press({150, 150});
    b.GetObject().SetActive(false);
    EXPECT_EQ(counts.release, 2);
    // The release was already sent on deactivation, so lifting the finger must not send a second
    // one.
    Release({150, 150});
    EXPECT_EQ(counts.release, 2);
}

TEST_F(Events, EventsBubbleFromAChildWithoutHandlersToItsParent) {
    Button& b = MakeButton(Root(), "b", {100, 100, 200, 100});
    Image& icon = ImageAt(b.GetObject(), "icon", {10, 10, 50, 50});  // catches the pointer, handles nothing
    // Confirms that the icon is what the pointer hits; otherwise the click below would prove
    // nothing about bubbling.
    ASSERT_EQ(RaycastUi(e, {120, 120}), &icon.GetObject());
    Tap({120, 120});
    EXPECT_EQ(counts.click, 1);
}

TEST_F(Events, InactiveObjectsAndDisabledHandlersGetNothing) {
    Image& back = ImageAt(Root(), "back", {0, 0, 1080, 1920});
    Record(back.GetObject(), "back");
    Image& front = ImageAt(Root(), "front", {100, 100, 200, 100});
    auto& rec = Record(front.GetObject(), "front");
    rec.SetEnabled(false);
    Tap({150, 150});
    // The front image still covers the back; with its only handler disabled the events go nowhere.
    EXPECT_TRUE(journal.empty());
    front.GetObject().SetActive(false);
    Tap({150, 150});
    EXPECT_EQ(journal, (Lines{"back.Enter", "back.Down", "back.Up", "back.Click", "back.Exit"}));
}

TEST_F(Events, EnterAndExitWalkTheChainsAboveTheCommonParent) {
    Image& panel = ImageAt(Root(), "panel", {0, 0, 1000, 1000});
    Record(panel.GetObject(), "panel");
    Image& a = ImageAt(panel.GetObject(), "a", {0, 0, 100, 100});
    Record(a.GetObject(), "a");
    Image& b = ImageAt(panel.GetObject(), "b", {200, 0, 100, 100});
    Record(b.GetObject(), "b");
    // Enters a, then its parent. The moves lead to b, then to bare panel, then past the panel's
    // 1000 units. Going from a to b sends the panel nothing, because it is the common parent and
    // stays hovered throughout.
    Press({50, 50});
    Move({250, 50});
    Move({500, 500});
    Move({1500, 1500});
    Release({1500, 1500});
    // The press stays with a (which also takes the drag) wherever the pointer goes.
    EXPECT_EQ(journal, (Lines{"a.Enter", "panel.Enter", "a.Down", "a.Exit", "b.Enter", "a.BeginDrag",
                              "a.Drag", "b.Exit", "a.Drag", "panel.Exit", "a.Drag", "a.Up", "a.EndDrag"}));
}

TEST_F(Events, MouseHoverEntersWithoutAPressAndStaysAfterTheRelease) {
    Image& img = ImageAt(Root(), "b", {100, 100, 200, 100});
    Record(img.GetObject(), "b");
    // A mouse has a position without being pressed, so a bare move is enough to enter.
    input.QueueMove({150, 150}, engine::PointerSource::Mouse);
    Frame();
    EXPECT_EQ(journal, (Lines{"b.Enter"}));
    EXPECT_TRUE(events.IsPointerOverUI());
    input.QueuePress({150, 150}, engine::PointerSource::Mouse);
    input.QueueRelease({150, 150}, engine::PointerSource::Mouse);
    Frame();
    // Enter appears once and Exit is missing, since the mouse still rests on the image after its
    // button goes up.
    EXPECT_EQ(journal, (Lines{"b.Enter", "b.Down", "b.Up", "b.Click"}));
}

TEST_F(Events, ObjectsAppearingUnderAStillPointerAreEntered) {
    Image& img = ImageAt(Root(), "b", {100, 100, 200, 100});
    Record(img.GetObject(), "b");
    img.GetObject().SetActive(false);
    // Nothing is there to take this press, so the image later gets Enter but no Down, even though
    // the finger is still held.
    Press({150, 150});
    img.GetObject().SetActive(true);
    Frame();
    EXPECT_EQ(journal, (Lines{"b.Enter"}));
    EXPECT_EQ(events.HoveredObject(), &img.GetObject());
}

TEST_F(Events, ADragTakesTheGestureFromAPressedButton) {
    Image& list = ImageAt(Root(), "list", {0, 0, 1080, 1000});
    Record(list.GetObject(), "list");
    Image& item = ImageAt(list.GetObject(), "item", {0, 0, 1080, 200});
    Record(item.GetObject(), "item");
    Button& b = item.GetObject().AddComponent<Button>();
    b.onClick.Subscribe([this] { ++counts.click; });
    // The recorder on the item handles drags too, so drags stay with the item. Take it away to let
    // them go to the list.
    item.GetObject().GetComponent<ui_test::EventRecorder>()->SetEnabled(false);
    Press({500, 100});
    Move({500, 105});  // under the threshold
    // 30 units from the press, past the threshold: BeginDrag and the first Drag arrive in the same
    // move.
    Move({500, 130});
    Move({500, 160});
    // y 160 is still on the item, which ends at 200. The click is therefore withheld because of
    // the drag, not because of where the finger was lifted.
    Release({500, 160});
    EXPECT_EQ(journal,
              (Lines{"list.Enter", "list.BeginDrag", "list.Drag", "list.Drag", "list.EndDrag", "list.Exit"}));
    EXPECT_EQ(counts.click, 0);
    EXPECT_FALSE(b.IsPressed());
}

TEST_F(Events, AHandlersErrorIsLoggedAndTheOthersStillRun) {
    struct Throwing : engine::Component, IPointerDownHandler {
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    Image& img = ImageAt(Root(), "b", {0, 0, 100, 100});
    // Sits on the same object as the recorder and is added before it, so the recorder's b.Down
    // shows that the exception did not cut delivery short.
    img.GetObject().AddComponent<Throwing>();
    Record(img.GetObject(), "b");
    Lines errors;
    // The listener holds a reference to the local errors vector. It has to be removed before the
    // ASSERT below, which can return early and leave the log calling into a dead stack frame.
    int id = engine::log::AddListener([&](engine::log::Level l, std::string_view, std::string_view m) {
        if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    Press({50, 50});
    engine::log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(journal, (Lines{"b.Enter", "b.Down"}));
}

TEST_F(Events, ObjectsDestroyedMidGestureAreForgotten) {
    Button& b = MakeButton(Root(), "b", {100, 100, 200, 100});
    Press({150, 150});
    // The button goes away while it holds the press. Neither the press nor the hover may keep
    // pointing at it, so the release finds no target and HoveredObject is null.
    e.Destroy(&b.GetObject());
    Frame();
    Release({150, 150});
    EXPECT_EQ(counts.click, 0);
    EXPECT_EQ(events.HoveredObject(), nullptr);
}

TEST_F(Events, ScriptedWorldPressesReachTheUi) {
    Button& b = MakeButton(Root(), "b", {100, 100, 200, 100});
    (void)b;
    // World y points up and screen y down, hence the minus. The point (-3.5, 8) maps to (540 -
    // 350, 960 - 800) = (190, 160), inside the button.
    input.SetWorldToScreen([](Vec2 w) { return Vec2{540 + w.x * 100, 960 - w.y * 100}; });
    engine::ScriptPointer p;
    p.Press(1, {-3.5f, 8.0f}, engine::CoordSpace::World).Release(2);
    input.Play(p.Script());
    // Three frames are enough for both the scripted press and release to be played.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(counts.click, 1);
}

}  // namespace
