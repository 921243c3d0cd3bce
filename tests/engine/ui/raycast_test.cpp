/*
 * Asks RaycastUi which object lies under a screen point and compares the answer with a known stack
 * of images. The winner should be what is painted last there, after leaving out whatever is
 * inactive, disabled, not a raycast target or cut off by a mask. The last tests use the same rules
 * through IsPointerOverUI, which adds the question of whether the pointer exists at all.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

using engine::Color;
using engine::Object;
using engine::Vec2;
using namespace engine::ui;

namespace {

using UiRaycast = ui_test::UiFixture;

TEST_F(UiRaycast, TopmostTargetWinsAcrossSiblingsAndCanvases) {
    Image& under = ImageAt(Root(), "under", {0, 0, 500, 500});
    Image& over = ImageAt(Root(), "over", {100, 100, 100, 100});
    EXPECT_EQ(RaycastUi(e, {150, 150}), &over.GetObject());
    EXPECT_EQ(RaycastUi(e, {50, 50}), &under.GetObject());
    EXPECT_EQ(RaycastUi(e, {600, 600}), nullptr);
    over.GetObject().SetAsFirstSibling();
    EXPECT_EQ(RaycastUi(e, {150, 150}), &under.GetObject());
    Canvas& popup = CreateCanvas(e, "Popup", 5);
    Image& dialog = ImageAt(popup.GetObject(), "dialog", {0, 0, 300, 300});
    EXPECT_EQ(RaycastUi(e, {150, 150}), &dialog.GetObject());
    // Sorting the popup below the main canvas hides the dialog behind the under image, though both
    // still cover the point.
    popup.sortOrder = -5;
    EXPECT_EQ(RaycastUi(e, {150, 150}), &under.GetObject());
}

TEST_F(UiRaycast, OnlyActiveEnabledTargetsInsideTheirMaskCatchThePointer) {
    Image& back = ImageAt(Root(), "back", {0, 0, 1080, 1920});
    // Each case spoils one condition for an otherwise hittable image, so a failure names the rule
    // that broke.
    struct Case {
        const char* what;
        void (*spoil)(Image&);
    };
    for (Case c : {Case{"raycastTarget off", [](Image& i) { i.raycastTarget = false; }},
                   Case{"object inactive", [](Image& i) { i.GetObject().SetActive(false); }},
                   Case{"parent inactive", [](Image& i) { i.GetObject().Parent()->SetActive(false); }},
                   Case{"graphic disabled", [](Image& i) { i.SetEnabled(false); }}}) {
        auto& holder = Rect(Root(), "holder", {0, 0, 1080, 1920});
        Image& front = ImageAt(holder.GetObject(), "front", {0, 0, 200, 200});
        // Checks that the front image wins before it is spoiled; without this, reaching the back
        // image would prove nothing.
        ASSERT_EQ(RaycastUi(e, {10, 10}), &front.GetObject()) << c.what;
        c.spoil(front);
        EXPECT_EQ(RaycastUi(e, {10, 10}), &back.GetObject()) << c.what;
        // Removes the whole holder, which one case deactivates, so that the next pass starts with
        // just the back image.
        e.Destroy(&holder.GetObject());
        Frame();
    }
    // A label lets the pointer through unless it asks for it.
    Label& label = Rect(Root(), "label", {0, 0, 200, 200}).GetObject().AddComponent<Label>();
    EXPECT_EQ(RaycastUi(e, {10, 10}), &back.GetObject());
    label.raycastTarget = true;
    EXPECT_EQ(RaycastUi(e, {10, 10}), &label.GetObject());
}

TEST_F(UiRaycast, MaskedContentOutsideTheViewportIsNotHit) {
    Image& view = ImageAt(Root(), "view", {100, 100, 200, 200});
    view.GetObject().AddComponent<RectMask>();
    // On screen the item runs from y 250 to 450 but the mask stops at 300. Hence 260 hits, while
    // 350 misses despite being inside the item's own rect.
    Image& item = ImageAt(view.GetObject(), "item", {0, 150, 200, 200});  // hangs out below the view
    EXPECT_EQ(RaycastUi(e, {150, 260}), &item.GetObject());
    EXPECT_EQ(RaycastUi(e, {150, 350}), nullptr);
}

TEST_F(UiRaycast, PointerOverUiCountsATransparentInputBlocker) {
    Press({500, 1500});
    EXPECT_FALSE(events.IsPointerOverUI(0));
    // Appears after the press, and no frame runs before the next check. The answer has to follow
    // the scene as it is at the time of the call, not the last delivered events.
    Image& blocker = ImageAt(Root(), "blocker", {0, 0, 1080, 1920});
    blocker.color = Color::Clear();
    EXPECT_TRUE(events.IsPointerOverUI(0));
    EXPECT_TRUE(IsPointerOverUI(e, 0));
    blocker.GetObject().SetActive(false);
    EXPECT_FALSE(events.IsPointerOverUI(0));
    blocker.GetObject().SetActive(true);
    Release({500, 1500});
    EXPECT_FALSE(events.IsPointerOverUI(0));  // a lifted finger is over nothing
}

TEST_F(UiRaycast, PointerOverUiWithoutInputIsFalse) {
    // An engine without the fixture's input set up: the query must answer false even though an
    // image exists.
    engine::Engine bare;
    CreateCanvas(bare, "c").GetObject().AddComponent<Image>();
    EXPECT_FALSE(IsPointerOverUI(bare));
}

}  // namespace
