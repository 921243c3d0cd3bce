#include <gtest/gtest.h>

#include <string>

#include "engine/render/rich_text.h"
#include "engine/render/text_renderer.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using engine::LayoutRichText;
using engine::TextLayout;
using engine::TextStyle;
using engine::Vec2;
using render_test::Near;
using render_test::Rgb;

const std::string kBlock = "\u2588";  // a full block: its glyph box is solid ink

class RichText : public render_test::RenderFixture {
  protected:
    void SetUp() override {
        SetUpWorld(400, 300);
        renderer->Text().RegisterSpriteSet("icons", {"test/square_white.svg", "test/halves_red_blue.svg"});
        style.FontSize = 40;
        style.SpriteSet = "icons";
    }
    TextLayout Layout(const std::string& text, Vec2 box = {}) {
        return LayoutRichText(*renderer, text, style, box);
    }
    static std::string LineText(const engine::TextLine& line) {
        std::string s;
        for (auto& item : line.Items) s += item.IsSprite ? std::string("[sprite]") : item.Text;
        return s;
    }
    TextStyle style;
};

TEST_F(RichText, NewlinesAndBrTagsBreakLines) {
    TextLayout l = Layout("one\ntwo<br>three<BR/>\nfive");
    ASSERT_EQ(l.Lines.size(), 5u);
    EXPECT_EQ(LineText(l.Lines[0]), "one");
    EXPECT_EQ(LineText(l.Lines[1]), "two");
    EXPECT_EQ(LineText(l.Lines[2]), "three");
    EXPECT_EQ(LineText(l.Lines[3]), "");
    EXPECT_EQ(LineText(l.Lines[4]), "five");
    // Lines stack downward with the font's line height; an empty line still takes its height.
    for (size_t i = 1; i < l.Lines.size(); ++i) {
        EXPECT_GT(l.Lines[i].Height, 40.0f);
        EXPECT_FLOAT_EQ(l.Lines[i].Top, l.Lines[i - 1].Top + l.Lines[i - 1].Height);
    }
    EXPECT_FLOAT_EQ(l.ContentSize.y, l.Lines.back().Top + l.Lines.back().Height);
}

TEST_F(RichText, WrapsAtSpacesWithoutCarryingTheSpace) {
    float oneWord = Layout("aaa").ContentSize.x;
    float twoWords = Layout("aaa bbb").ContentSize.x;
    TextLayout l = Layout("aaa bbb aaa", {twoWords + 1.0f, 0});
    ASSERT_EQ(l.Lines.size(), 2u);
    EXPECT_EQ(LineText(l.Lines[0]), "aaa bbb");
    EXPECT_EQ(LineText(l.Lines[1]), "aaa");
    EXPECT_FLOAT_EQ(l.Lines[1].Items[0].Box.x, 0.0f);
    EXPECT_NEAR(l.Lines[1].Width, oneWord, 1.0f);

    style.Wrap = false;
    EXPECT_EQ(Layout("aaa bbb ccc", {twoWords + 1.0f, 0}).Lines.size(), 1u);
}

TEST_F(RichText, AWordWiderThanTheBoxIsCutBetweenCharacters) {
    float width = Layout("WWW").ContentSize.x;
    TextLayout l = Layout("WWWWWWWWW", {width + 1.0f, 0});
    ASSERT_EQ(l.Lines.size(), 3u);
    for (auto& line : l.Lines) {
        EXPECT_EQ(LineText(line), "WWW");
        EXPECT_LE(line.Width, width + 1.0f);
    }
}

TEST_F(RichText, ASpriteTagTakesRoomInTheLine) {
    TextLayout plain = Layout("AB");
    TextLayout square = Layout("A<sprite=0>B");
    TextLayout wide = Layout("A<sprite index=1>B");
    // A sprite is one font size tall and as wide as its picture's aspect makes it.
    EXPECT_NEAR(square.ContentSize.x - plain.ContentSize.x, 40.0f, 1.5f);
    EXPECT_NEAR(wide.ContentSize.x - plain.ContentSize.x, 80.0f, 1.5f);
    ASSERT_EQ(square.Lines[0].Items.size(), 3u);
    const auto& pic = square.Lines[0].Items[1];
    EXPECT_TRUE(pic.IsSprite);
    EXPECT_EQ(pic.Sprite.Path, "test/square_white.svg");
    EXPECT_FLOAT_EQ(pic.Box.x, square.Lines[0].Items[0].Box.w);
    EXPECT_FLOAT_EQ(square.Lines[0].Items[2].Box.x, pic.Box.x + pic.Box.w);
    // By file name too.
    TextLayout named = Layout("A<sprite name=\"halves_red_blue\">B");
    ASSERT_EQ(named.Lines[0].Items.size(), 3u);
    EXPECT_EQ(named.Lines[0].Items[1].Sprite.Path, "test/halves_red_blue.svg");
    // An index or name the set does not have shows nothing and takes no room.
    EXPECT_NEAR(Layout("A<sprite=7>B").ContentSize.x, plain.ContentSize.x, 0.5f);
    EXPECT_NEAR(Layout("A<sprite name=nothing>B").ContentSize.x, plain.ContentSize.x, 0.5f);
}

TEST_F(RichText, ColourTagsColourTheirTextInTheFrame) {
    std::string text =
        "<color=#FF0000>" + kBlock + "</color>" + kBlock + "<color=#00FF0080>" + kBlock + "</color>";
    style.Color = Color::Hex(0x0000FF);
    TextLayout l = Layout(text);
    ASSERT_EQ(l.Lines.size(), 1u);
    ASSERT_EQ(l.Lines[0].Items.size(), 3u);
    renderer->AddOverlayPass([&](engine::Renderer& r) { engine::DrawTextLayout(r, l, {10, 20}); });
    engine::Image img = Frame();
    auto centre = [&](const engine::TextItem& item) {
        // The block's ink fills its line from ascent to descent; sample mid-glyph.
        return img.At(int(10 + item.Box.x + item.Box.w / 2), int(20 + item.Box.y + item.Box.h / 2));
    };
    EXPECT_TRUE(Near(centre(l.Lines[0].Items[0]), Rgb(255, 0, 0), 12))
        << render_test::Describe(centre(l.Lines[0].Items[0]));
    EXPECT_TRUE(Near(centre(l.Lines[0].Items[1]), Rgb(0, 0, 255), 12))
        << render_test::Describe(centre(l.Lines[0].Items[1]));
    // Half-transparent green over the background.
    EXPECT_TRUE(Near(centre(l.Lines[0].Items[2]), Rgb(10, (255 + 30) / 2, 20), 12))
        << render_test::Describe(centre(l.Lines[0].Items[2]));
    EXPECT_TRUE(Near(img.At(390, 290), kBackground));
}

TEST_F(RichText, SizeTagsChangeTheGlyphSizeAndTheLineHeight) {
    TextLayout l = Layout("a<size=80>b</size>c<size=50%>d</size><size=+10>e</size>");
    ASSERT_EQ(l.Lines.size(), 1u);
    const auto& items = l.Lines[0].Items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].FontSize, 40);
    EXPECT_EQ(items[1].FontSize, 80);
    EXPECT_EQ(items[2].FontSize, 40);
    EXPECT_EQ(items[3].FontSize, 20);
    EXPECT_EQ(items[4].FontSize, 50);
    EXPECT_GT(l.Lines[0].Height, Layout("ace").Lines[0].Height * 1.7f);
    // All share a baseline: the big glyph's box starts higher than the small ones'.
    EXPECT_LT(items[1].Box.y, items[0].Box.y);
}

TEST_F(RichText, UnknownTagsAndUnclosedBracketsShowAsWritten) {
    TextLayout l = Layout("a<foo>b <c");
    ASSERT_EQ(l.Lines.size(), 1u);
    EXPECT_EQ(LineText(l.Lines[0]), "a<foo>b <c");
    EXPECT_EQ(LineText(Layout("<b>bold</b> <i>x</i>").Lines[0]), "bold x");
}

TEST_F(RichText, AlignmentPlacesLinesInTheBox) {
    style.HAlign = engine::HorizontalAlign::Center;
    style.VAlign = engine::VerticalAlign::Middle;
    TextLayout c = Layout("ab\nabcd", {300, 200});
    ASSERT_EQ(c.Lines.size(), 2u);
    EXPECT_NEAR(c.Lines[0].Items[0].Box.x, (300 - c.Lines[0].Width) / 2, 0.01);
    EXPECT_NEAR(c.Lines[1].Items[0].Box.x, (300 - c.Lines[1].Width) / 2, 0.01);
    EXPECT_NEAR(c.Lines[0].Top, (200 - c.ContentSize.y) / 2, 0.01);
    style.HAlign = engine::HorizontalAlign::Right;
    style.VAlign = engine::VerticalAlign::Bottom;
    TextLayout r = Layout("ab", {300, 200});
    EXPECT_NEAR(r.Lines[0].Items[0].Box.x + r.Lines[0].Width, 300, 0.01);
    EXPECT_NEAR(r.Lines[0].Top + r.Lines[0].Height, 200, 0.01);
}

TEST(TagColours, ParseTheWrittenForms) {
    struct Case {
        const char* text;
        bool ok;
        Color want;
    } cases[] = {
        {"#FF8000", true, Color::Hex(0xFF8000)},
        {"#ff800080", true, Color::Hex(0xFF8000, 128 / 255.0f)},
        {"\"#00FF00\"", true, Color::Hex(0x00FF00)},
        {"#F00", true, Color::Hex(0xFF0000)},
        {"#F008", true, Color(1, 0, 0, 0x88 / 255.0f)},
        {"red", true, Color::Hex(0xFF0000)},
        {"#GG0000", false, {}},
        {"#12345", false, {}},
        {"", false, {}},
        {"teal-ish", false, {}},
    };
    for (auto& c : cases) {
        Color got;
        ASSERT_EQ(engine::ParseTagColor(c.text, got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(got.r, c.want.r, 1e-3) << c.text;
            EXPECT_NEAR(got.g, c.want.g, 1e-3) << c.text;
            EXPECT_NEAR(got.b, c.want.b, 1e-3) << c.text;
            EXPECT_NEAR(got.a, c.want.a, 1e-3) << c.text;
        }
    }
}

TEST_F(RichText, WorldTextIsAnchoredAtItsObjectAndItsRunsAreReused) {
    auto& o = eng.CreateObject("label");
    o.SetPosition({2, 1});
    auto& t = o.AddComponent<engine::TextRenderer>();
    t.Text = kBlock;
    t.FontSize = 1.0f;  // 30 px at 30 px per unit
    t.Color = Color::Hex(0xFFC83D);
    engine::Image img = Frame();
    const auto& view = renderer->WorldView();
    EXPECT_TRUE(Near(AtWorld(img, view, {2, 1}), Rgb(0xFF, 0xC8, 0x3D), 12))
        << render_test::Describe(AtWorld(img, view, {2, 1}));
    EXPECT_TRUE(Near(AtWorld(img, view, {2 + 1.2f, 1}), kBackground));
    EXPECT_TRUE(Near(AtWorld(img, view, {0, 1}), kBackground));
    size_t runs = renderer->Text().RunCount();
    EXPECT_EQ(runs, 1u);
    Frame();
    Frame();
    EXPECT_EQ(renderer->Text().RunCount(), runs);

    // Left-anchored text starts at the object and runs right.
    t.HAlign = engine::HorizontalAlign::Left;
    img = Frame();
    EXPECT_TRUE(Near(AtWorld(img, view, {2 + 0.3f, 1}), Rgb(0xFF, 0xC8, 0x3D), 12));
    EXPECT_TRUE(Near(AtWorld(img, view, {2 - 0.2f, 1}), kBackground));
}

TEST_F(RichText, WorldTextWrapsAtItsWidthAndFollowsTheObjectsScale) {
    auto& o = eng.CreateObject("label");
    auto& t = o.AddComponent<engine::TextRenderer>();
    t.Text = "one two three four";
    t.FontSize = 0.5f;  // 15 px
    Frame();
    ASSERT_EQ(t.Layout().Lines.size(), 1u);
    float oneLine = t.Layout().ContentSize.x;
    EXPECT_EQ(t.Layout().Lines[0].Items[0].FontSize, 15);

    t.WrapWidth = 3.0f;  // 90 px
    Frame();
    EXPECT_GT(t.Layout().Lines.size(), 1u);
    for (auto& line : t.Layout().Lines) EXPECT_LE(line.Width, 90.0f + 0.5f);

    // Twice the scale lays out at twice the pixel size, and the wrap width grows with it.
    t.WrapWidth = 0.0f;
    o.SetLocalScale({2, 2});
    Frame();
    ASSERT_EQ(t.Layout().Lines.size(), 1u);
    EXPECT_EQ(t.Layout().Lines[0].Items[0].FontSize, 30);
    EXPECT_NEAR(t.Layout().ContentSize.x, 2 * oneLine, 0.1f * oneLine);
}

TEST(TextBuckets, WholePixelsWhenSmallThenCoarserSteps) {
    EXPECT_EQ(engine::TextRenderer::BucketFontSize(12.2f), 13);
    EXPECT_EQ(engine::TextRenderer::BucketFontSize(32), 32);
    for (float px = 1; px < 400; px += 3.7f) {
        int b = engine::TextRenderer::BucketFontSize(px);
        EXPECT_GE(b, px - 1e-3f);
        EXPECT_LE(b, px * 1.07f + 1.0f) << px;
    }
}

}  // namespace
