// Every text of the battle HUD, at the longest value it can take, laid out as the UI pass draws it:
// it stays inside the shape it is written on (strip, badge, pill, bubble) and stays readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_render/ui_render.h"
#include "game/battle/buff_model.h"
#include "game/perks/ui_perk_tooltip_manager.h"
#include "game/reading/data_root.h"
#include "game/scenes/first_run_guide.h"
#include "game/scenes/start_scene.h"
#include "game/support/shipped_battle_test.h"
#include "game/ui/player_exp_ui.h"
#include "game/ui/ui_result_stats.h"
#include "game/ui/ui_turn_count.h"

namespace {

using engine::Rect;

// Kept clear inside a shape's edge, for its rim and rounded ends.
constexpr float kShapeMarginX = 8, kShapeMarginY = 2;
// The smallest a text may be drawn after shrinking to fit, in reference units.
constexpr float kSmallestDrawn = 24;

// The two paths are judged separately: the label's own rectangle must hold the laid-out text, and
// the shape's rectangle, less its margins, must hold the visible glyphs. Both are looked up from
// the HUD canvas, so neither starts with the canvas's name.
struct TextCase {
    std::string label;  // path of the label under the HUD canvas
    std::string shape;  // path of the picture it is written on
    std::string text;   // its longest value
};

// Loads the real battle scene for its rectangles and label settings, but never reads back the text
// a label currently shows. Each case's text is laid out afresh by Lay with the label's settings
// and measured by ExpectFits, so long values need no battle that reaches them.
class HudTextFitTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(5);
        // At the reference size, so screen pixels are reference units.
        renderer = &e.AddModule<engine::Renderer>(1080, 1920);
        renderer->SetAssetsRoot(game::DefaultAssetsDirectory());
        game::RegisterBattleScene(e, *data, &projectiles);
        // A failure here leaves SetUp before the scene loads; gtest then skips the test body but
        // still runs TearDown.
        ASSERT_EQ(game::StartStage(0, data->Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
        e.Frame(test_support::kDt);
        canvas = e.FindObject("HudCanvas");
        ASSERT_NE(canvas, nullptr);
    }
    // Replaces the battle while the engine, the renderer and the data its scene was registered
    // with are still alive, since the fixture's members are destroyed only after TearDown.
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
    // Throws rather than returning null, so callers can dereference the result at once. A renamed
    // or moved HUD object therefore ends the whole test with its path in the message, while a text
    // that doesn't fit only fails its own case.
    engine::Object& At(const std::string& path) {
        engine::Object* o = canvas->Find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    static Rect ScreenRect(const engine::Object& o) {
        return o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    }
    // The text laid out in its label's rectangle as drawn, and where its glyphs and pictures end up.
    struct Drawn {
        engine::TextLayout layout;
        // In screen coordinates, unlike the item boxes in layout, which are relative to the
        // label's rectangle.
        Rect ink{};
        // Starts huge so that the first visible item replaces it.
        float smallest = 1e9f;
    };
    // Builds the text style from the label's settings, lays the text out in the label's rectangle,
    // then takes the union of the visible items' boxes as the ink. The text needs at least one
    // visible item, or the ink keeps its inverted starting bounds.
    Drawn Lay(const engine::ui::Label& label, const std::string& text) {
        engine::TextStyle style;
        // The style takes whole sizes: 27.6 becomes 28, and anything that rounds below 1 is held
        // at 1.
        style.FontSize = std::max(1, int(std::lround(label.fontSize)));
        style.Wrap = label.wrap;
        style.SpriteSet = engine::ui::kDefaultUiSpriteSet;
        switch (label.alignment) {
            case engine::ui::TextAlign::UpperLeft:
            case engine::ui::TextAlign::MiddleLeft:
            case engine::ui::TextAlign::LowerLeft: style.HAlign = engine::HorizontalAlign::Left; break;
            case engine::ui::TextAlign::UpperRight:
            case engine::ui::TextAlign::MiddleRight:
            case engine::ui::TextAlign::LowerRight: style.HAlign = engine::HorizontalAlign::Right; break;
            default: style.HAlign = engine::HorizontalAlign::Center;
        }
        style.VAlign = engine::VerticalAlign::Middle;
        const Rect box = ScreenRect(label.GetObject());
        Drawn d;
        // A label that shrinks goes through the UI's own layout call, so the item sizes read below
        // are those after shrinking; other labels are laid out at their set size.
        d.layout = label.shrinkToFit ? engine::ui::LayoutLabelText(*renderer, text, style, {box.w, box.h})
                                     : engine::LayoutRichText(*renderer, text, style, {box.w, box.h});
        // Bounds start inside out, so the first item sets all four of them.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const engine::TextLine& line : d.layout.Lines)
            for (const engine::TextItem& item : line.Items) {
                // Blank runs draw nothing, and counting their boxes would push the ink past the
                // last visible glyph. Pictures are kept whatever their text is.
                if (!item.IsSprite && item.Text.find_first_not_of(' ') == std::string::npos) continue;
                x0 = std::min(x0, item.Box.x), y0 = std::min(y0, item.Box.y);
                x1 = std::max(x1, item.Box.x + item.Box.w), y1 = std::max(y1, item.Box.y + item.Box.h);
                d.smallest = std::min(d.smallest, float(item.FontSize));
            }
        // Moves the bounds from the label's space to the screen: a label at x 100 whose first
        // glyph starts at 12 has its ink at 112.
        d.ink = {box.x + x0, box.y + y0, x1 - x0, y1 - y0};
        return d;
    }
    // For a shape at x 100 and 200 wide, the ink must lie between 108 and 292; for one at y 50 and
    // 40 high, between 52 and 88. A missing Label returns from this method only, so the caller
    // goes on to its next case.
    void ExpectFits(const TextCase& c) {
        const auto* label = At(c.label).GetComponent<engine::ui::Label>();
        ASSERT_NE(label, nullptr) << c.label;
        const Drawn d = Lay(*label, c.text);
        const Rect shape = ScreenRect(At(c.shape));
        const Rect box = ScreenRect(label->GetObject());
        const std::string what = c.label + " \"" + c.text + "\"";
        // The half unit allows for rounding in the layout.
        EXPECT_LE(d.layout.ContentSize.x, box.w + 0.5f) << what;
        EXPECT_LE(d.layout.ContentSize.y, box.h + 0.5f) << what;
        EXPECT_GE(d.ink.x, shape.x + kShapeMarginX) << what;
        EXPECT_LE(d.ink.x + d.ink.w, shape.x + shape.w - kShapeMarginX) << what;
        EXPECT_GE(d.ink.y, shape.y + kShapeMarginY) << what;
        EXPECT_LE(d.ink.y + d.ink.h, shape.y + shape.h - kShapeMarginY) << what;
        EXPECT_GE(d.smallest, kSmallestDrawn) << what;
    }

    // Each colour's tooltip at its longest: every behaviour its projectile has, every gate open.
    std::string LongestUnlockedTooltip(game::CellColor color) {
        const game::PerkTooltipAttack attack = game::ReadPerkTooltipAttack(e, data->Bullets, color);
        // A model made for this text alone, so the gates opened and the count set below don't come
        // from the battle in play.
        game::BuffModel buffs;
        buffs.EffectUnlocked.insert(attack.SplitGate);
        buffs.EffectUnlocked.insert(attack.ExplosionGate);
        buffs.ChainCount[color] = 99;
        return game::UnlockedTooltipText(color, attack, buffs);
    }
    std::string LongestLockedTooltip(game::CellColor color) {
        // The fixed sentence stands unless some stage's text is strictly longer. Length is counted
        // in bytes of the string, not in drawn width.
        std::string longest = "Not available on this stage";
        std::vector<const game::PerkData*> perks;
        for (const game::PerkData& p : data->Game.PerkTable) perks.push_back(&p);
        for (int i = 0; i < int(data->Game.StageTable.Stages.size()); ++i) {
            const std::string t = game::StageLockedTooltipText(data->Game.StageTable, i, color, perks);
            if (t.size() > longest.size()) longest = t;
        }
        return longest;
    }

    engine::Renderer* renderer = nullptr;
    // Belongs to the loaded scene, so it is good only until TearDown loads the empty one.
    engine::Object* canvas = nullptr;
};

TEST_F(HudTextFitTest, EveryHudTextAtItsLongestStaysInsideItsShape) {
    const game::GameData& game = data->Game;
    int mostMonsters = 0;
    for (const game::StageData& s : game.StageTable.Stages) mostMonsters = std::max(mostMonsters, s.TotalMonsterCount());
    // The largest total stands on both sides of the slash: 40 monsters give "40/40".
    const std::string monsters = std::to_string(mostMonsters) + "/" + std::to_string(mostMonsters);
    // One more than the number of entries in the table: 9 entries give level 10.
    const int topLevel = int(game.GameConstants.ExpForLevel.size()) + 1;
    std::string longestTurn;
    for (const std::string& caption : game::UITurnCount::Instance()->turnCountCaptions)
        if (caption.size() > longestTurn.size()) longestTurn = caption;

    std::vector<TextCase> cases = {
        {"HudTop/Stage", "HudTop/Back", "STAGE " + std::to_string(game.StageTable.Stages.size())},
        {"HudTop/Level", "HudTop/Back", game::PlayerExpUI::LevelCaption(topLevel)},
        {"HudTop/Monsters", "HudTop/Back", monsters},
        {"HudTop/HpText", "HudTop/Back", "999"},
        {"HudMiddle/TurnCount/Caption", "HudMiddle/TurnCount/Picture", longestTurn},
        {"HudMiddle/BasicAttack/Count", "HudMiddle/BasicAttack", "999"},
        {"HudMiddle/AttackSum", "HudMiddle/Back", "+999"},
        {"HudMiddle/Fever/FeverButton/Face/Caption", "HudMiddle/Fever/FeverButton/Face", "FEVER"},
    };
    // The last value is 3599, which is 59 minutes and 59 seconds counted in seconds.
    const std::string stats = game::UIResultStats::Describe({999, 99, 99, 59 * 60 + 59});
    cases.push_back({"Results/WinPanel/Card/Stats", "Results/WinPanel/Card", stats});
    cases.push_back({"Results/LosePanel/Card/Stats", "Results/LosePanel/Card", stats});
    const std::pair<const char*, game::CellColor> colours[] = {{"Blue", game::CellColor::Blue},
                                                              {"Purple", game::CellColor::Purple},
                                                              {"Yellow", game::CellColor::Yellow},
                                                              {"Green", game::CellColor::Green}};
    for (const auto& [name, color] : colours) {
        // The colour's name completes the object's path, as in HudMiddle/HintBlue. The bubble is
        // both the parent of the two tooltip texts and the shape they must stay inside.
        const std::string bubble = std::string("HudMiddle/Hint") + name;
        cases.push_back({bubble + "/PerkTooltip/Unlocked/Text", bubble, LongestUnlockedTooltip(color)});
        cases.push_back({bubble + "/PerkTooltip/Locked/Text", bubble, LongestLockedTooltip(color)});
    }
    // The first-run hints, each on the guide's band (stage 1 on a fresh store shows them).
    for (int step = 0; step < int(game::FirstRunGuide::Step::Done); ++step)
        cases.push_back({"FirstRunGuide/Hint", "FirstRunGuide/Band",
                         game::FirstRunGuide::TextOf(game::FirstRunGuide::Step(step))});
    for (const TextCase& c : cases) ExpectFits(c);
}

TEST_F(HudTextFitTest, TheUnlockedTooltipShowsItsColoursSymbolInlineOnTheBubbleAlone) {
    const auto& label =
        *At("HudMiddle/HintBlue/PerkTooltip/Unlocked/Text").GetComponent<engine::ui::Label>();
    const Drawn d = Lay(label, LongestUnlockedTooltip(game::CellColor::Blue));
    bool symbol = false;
    // A picture counts only if it has a path, so an item merely marked as a sprite isn't enough.
    for (const engine::TextLine& line : d.layout.Lines)
        for (const engine::TextItem& item : line.Items)
            if (item.IsSprite && !item.Sprite.Path.empty()) symbol = true;
    EXPECT_TRUE(symbol);
    // Large, bright words, and nothing painted over the bubble's rounded corners.
    for (const char* group : {"Locked", "Unlocked"}) {
        engine::Object& root = At(std::string("HudMiddle/HintBlue/PerkTooltip/") + group);
        const auto& text = *root.Find("Text")->GetComponent<engine::ui::Label>();
        EXPECT_GE(text.fontSize, 32.0f) << group;
        // The darkest channel decides: a colour of 1, 0.9 and 0.5 is judged by its 0.5 and fails,
        // so strongly tinted text fails as well as dark text.
        EXPECT_GE(std::min({text.color.r, text.color.g, text.color.b}), 0.8f) << group;
        std::vector<engine::ui::Image*> images;
        root.GetComponentsInChildren<engine::ui::Image>(images, true);
        // An image may stay in the group as long as it is fully transparent; the comparison is
        // exact, so even a faint tint fails.
        for (const engine::ui::Image* image : images)
            EXPECT_EQ(image->color.a, 0.0f) << group << "/" << image->GetObject().Name();
    }
}

}  // namespace
