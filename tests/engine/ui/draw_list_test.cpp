/*
 * Builds small canvas trees through the fixture, flattens them with CollectUiDrawList and checks
 * the resulting items. The list comes back in painting order, back to front, so position in the
 * vector is itself part of what is tested. Each item has to carry resolved values: pixels instead
 * of layout units, colour already multiplied by tint, summed rotation and the clip inherited from
 * a mask.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

using engine::Color;
using engine::Rect;
using namespace engine::ui;

namespace {

using DrawList = ui_test::UiFixture;

// Reduces each item to one string so that order and membership can be compared in a single
// assertion. An image without a sprite yields an empty string, which still holds its place in the
// list.
std::vector<std::string> Sprites(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> out;
    for (auto& i : items) out.push_back(i.kind == UiDrawKind::Label ? "label:" + i.text : i.sprite);
    return out;
}

TEST_F(DrawList, FollowsCanvasOrderThenHierarchyAndSiblingOrder) {
    Canvas& top = CreateCanvas(e, "Top", 10);
    ImageAt(top.GetObject(), "t", {0, 0, 10, 10}).sprite = "top";
    Image& a = ImageAt(Root(), "a", {0, 0, 10, 10});
    a.sprite = "a";
    ImageAt(a.GetObject(), "a1", {0, 0, 10, 10}).sprite = "a1";
    Image& b = ImageAt(Root(), "b", {0, 0, 10, 10});
    b.sprite = "b";
    EXPECT_EQ(Sprites(CollectUiDrawList(e)), (std::vector<std::string>{"a", "a1", "b", "top"}));
    b.GetObject().SetAsFirstSibling();
    // The top canvas moves from last to first although nothing in its tree changed: sortOrder is
    // compared before the hierarchy.
    top.sortOrder = -1;
    EXPECT_EQ(Sprites(CollectUiDrawList(e)), (std::vector<std::string>{"top", "b", "a", "a1"}));
}

TEST_F(DrawList, LeavesOutWhatIsNotShown) {
    ImageAt(Root(), "shown", {0, 0, 10, 10}).sprite = "shown";
    Image& inactive = ImageAt(Root(), "inactive", {0, 0, 10, 10});
    inactive.sprite = "inactive";
    inactive.GetObject().SetActive(false);
    Image& disabled = ImageAt(Root(), "disabled", {0, 0, 10, 10});
    disabled.sprite = "disabled";
    disabled.SetEnabled(false);
    // Covers the screen but is fully transparent, so it yields no item. The raycast tests rely on
    // such an image still catching the pointer.
    Image& blocker = ImageAt(Root(), "blocker", {0, 0, 1080, 1920});
    blocker.color = Color::Clear();
    Canvas& off = CreateCanvas(e, "Off");
    ImageAt(off.GetObject(), "x", {0, 0, 10, 10}).sprite = "off";
    off.SetEnabled(false);
    EXPECT_EQ(Sprites(CollectUiDrawList(e)), (std::vector<std::string>{"shown"}));
}

TEST_F(DrawList, CarriesGeometryColourAndLabelData) {
    // Half the reference size in both directions gives a scale of 0.5, so the rect {100, 200, 300,
    // 100} becomes 50, 100, 150 wide in pixels.
    input.SetScreenSize(540, 960);
    Image& img = ImageAt(Root(), "img", {100, 200, 300, 100});
    img.sprite = "art/panel.svg";
    img.material = "grey";
    img.color = Color(1, 0, 0, 1);
    // Tint multiplies the colour per channel: red 1 * 0.5 = 0.5, green and blue stay 0, alpha 1 *
    // 1 = 1.
    img.SetTint({0.5f, 0.5f, 0.5f, 1});
    img.type = ImageType::Filled;
    // Deliberately above the range; the item must report 1.
    img.fillAmount = 1.5f;
    Label& label = Rect(img.GetObject(), "label", {0, 0, 300, 100}).GetObject().AddComponent<Label>();
    label.text = "<b>7</b>";
    label.fontSize = 40;
    label.alignment = TextAlign::UpperLeft;
    auto items = CollectUiDrawList(e);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].screenRect.x, 50);
    EXPECT_EQ(items[0].screenRect.y, 100);
    EXPECT_EQ(items[0].screenRect.w, 150);
    EXPECT_EQ(items[0].material, "grey");
    EXPECT_EQ(items[0].color, Color(0.5f, 0, 0, 1));
    EXPECT_EQ(items[0].fillAmount, 1.0f);
    EXPECT_EQ(items[0].objectId, img.GetObject().Id());
    EXPECT_EQ(items[1].kind, UiDrawKind::Label);
    EXPECT_EQ(items[1].text, "<b>7</b>");
    EXPECT_FLOAT_EQ(items[1].fontSize, 20.0f);  // pixels at half scale
    EXPECT_EQ(items[1].alignment, TextAlign::UpperLeft);
}

TEST_F(DrawList, MaskedDescendantsCarryTheMaskAsClipAndVanishOutsideIt) {
    Image& view = ImageAt(Root(), "view", {100, 100, 200, 200});
    view.GetObject().AddComponent<RectMask>();
    auto& content = Rect(view.GetObject(), "content", {0, 0, 200, 1000});
    // On screen this spans y 250 to 350 and the mask ends at 300, so a partial overlap is enough
    // to stay in the list. The next image spans 600 to 700 and is dropped.
    ImageAt(content.GetObject(), "in", {0, 150, 200, 100}).sprite = "in";
    ImageAt(content.GetObject(), "out", {0, 500, 200, 100}).sprite = "out";
    auto items = CollectUiDrawList(e);
    ASSERT_EQ(Sprites(items), (std::vector<std::string>{"", "in"}));
    EXPECT_FALSE(items[0].clipped);  // the mask does not clip itself
    EXPECT_TRUE(items[1].clipped);
    EXPECT_EQ(items[1].clipRect.x, 100);
    EXPECT_EQ(items[1].clipRect.y, 100);
    EXPECT_EQ(items[1].clipRect.h, 200);
}

TEST_F(DrawList, ItemsTurnByTheirChainsRotation) {
    Image& parent = ImageAt(Root(), "p", {0, 0, 100, 100});
    Image& child = ImageAt(parent.GetObject(), "c", {0, 0, 10, 10});
    parent.GetObject().SetLocalRotation(10);
    child.GetObject().SetLocalRotation(5);
    auto items = CollectUiDrawList(e);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].rotation, 10);
    EXPECT_FLOAT_EQ(items[1].rotation, 15);
    EXPECT_EQ(items[1].pivot.x, 0);  // top-left pivot
    EXPECT_EQ(items[1].pivot.y, 0);
}

}  // namespace
