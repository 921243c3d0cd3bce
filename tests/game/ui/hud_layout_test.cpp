// The HUD's layout on the portrait reference screen: readable text, thumb-sized buttons, nothing
// important in the outer margin, and no two pieces of a band on top of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "game/ui/ui_hold_interaction.h"
#include "game/ui/ui_result_buttons.h"
#include "hud_fixture.h"

using engine::Rect;
using hud_test::HudScene;

namespace {

constexpr float kMinText = 28, kMinTouch = 100, kMinHold = 120, kMargin = 40, kScreenW = 1080;

Rect ScreenRect(const engine::Object& o) {
    return o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
}
bool Overlap(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct Layout : ::testing::Test {
    HudScene h;
    engine::Object& Canvas() { return h.canvas->GetObject(); }
    engine::Object& At(const std::string& path) {
        engine::Object* o = Canvas().Find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    void ExpectApart(const std::vector<std::string>& paths) {
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j)
                EXPECT_FALSE(Overlap(ScreenRect(At(paths[i])), ScreenRect(At(paths[j]))))
                    << paths[i] << " and " << paths[j];
    }
    void ExpectInsideMargin(const std::vector<std::string>& paths) {
        for (const std::string& p : paths) {
            const Rect r = ScreenRect(At(p));
            EXPECT_GE(r.x, kMargin) << p;
            EXPECT_LE(r.x + r.w, kScreenW - kMargin) << p;
            EXPECT_GE(r.y, kMargin) << p;
        }
    }
};

const std::vector<std::string> kTop = {"HudTop/Stage",       "HudTop/Level",    "HudTop/ExpIcon",  "HudTop/Exp",
                                       "HudTop/MonsterIcon", "HudTop/Monsters", "HudTop/HeartIcon",
                                       "HudTop/Hp",          "HudTop/HpText",   "HudTop/BattleSpeed"};
const std::vector<std::string> kMiddle = {
    "HudMiddle/TurnCount",   "HudMiddle/EnergyBlue",  "HudMiddle/EnergyPurple", "HudMiddle/EnergyYellow",
    "HudMiddle/EnergyGreen", "HudMiddle/BasicAttack", "HudMiddle/Fever/Gauge",  "HudMiddle/Fever/FeverButton",
};

TEST_F(Layout, EveryTextIsAtLeastTwentyEightUnitsTall) {
    std::vector<engine::ui::Label*> labels;
    Canvas().GetComponentsInChildren<engine::ui::Label>(labels, true);
    ASSERT_GT(labels.size(), 20u);
    for (const engine::ui::Label* l : labels) EXPECT_GE(l->fontSize, kMinText) << l->GetObject().Name();
}

TEST_F(Layout, EveryButtonIsAtLeastAThumbWide) {
    std::vector<engine::ui::Button*> buttons;
    Canvas().GetComponentsInChildren<engine::ui::Button>(buttons, true);
    ASSERT_GE(buttons.size(), 6u);  // fever, reminder, two lobby, two replay, next
    for (const engine::ui::Button* b : buttons) {
        const engine::Vec2 size = b->GetObject().GetComponent<engine::ui::RectTransform>()->Size();
        EXPECT_GE(size.x, kMinTouch) << b->GetObject().Name();
        EXPECT_GE(size.y, kMinTouch) << b->GetObject().Name();
    }
}

// What is held to learn about it (the colour gauges) takes a finger with room to spare: every picture
// that catches the pointer under it together spans at least the hold size on both axes.
TEST_F(Layout, EveryHoldTargetIsAtLeastAHoldSizeOnBothAxes) {
    std::vector<game::UIHoldInteraction*> holds;
    Canvas().GetComponentsInChildren<game::UIHoldInteraction>(holds, true);
    ASSERT_EQ(holds.size(), 4u);  // one per colour gauge
    for (const game::UIHoldInteraction* hold : holds) {
        std::vector<engine::ui::Graphic*> graphics;
        hold->GetObject().GetComponentsInChildren<engine::ui::Graphic>(graphics, true);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const engine::ui::Graphic* g : graphics) {
            if (!g->raycastTarget) continue;
            const Rect r = ScreenRect(g->GetObject());
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
        }
        EXPECT_GE(x1 - x0, kMinHold) << hold->GetObject().Name();
        EXPECT_GE(y1 - y0, kMinHold) << hold->GetObject().Name();
    }
}

TEST_F(Layout, HoldingAGaugeByTheEdgeOfItsHoldAreaShowsItsHint) {
    engine::Object* gauge = nullptr;
    for (const char* name : {"Blue", "Purple", "Yellow", "Green"})
        if (!gauge && At(std::string("HudMiddle/Energy") + name).ActiveInHierarchy())
            gauge = &At(std::string("HudMiddle/Energy") + name);
    ASSERT_NE(gauge, nullptr);
    const std::string hint = "HudMiddle/Hint" + gauge->Name().substr(std::string("Energy").size());
    const Rect r = ScreenRect(*gauge);
    const Rect picture = ScreenRect(*gauge->Find("Back"));
    const engine::Vec2 p{r.x + 4, r.y + r.h * 0.5f};
    ASSERT_LT(p.x, picture.x);  // outside the picture, inside the hold area
    h.input.QueuePress(p);
    h.RunSeconds(0.6f);
    EXPECT_TRUE(At(hint).ActiveSelf());
    h.input.QueueRelease(p);
    h.Run(1);
    EXPECT_FALSE(At(hint).ActiveSelf());
}

TEST_F(Layout, TheBandsPiecesStayApartAndOutOfTheMargin) {
    ExpectApart(kTop);
    ExpectApart(kMiddle);
    ExpectInsideMargin(kTop);
    ExpectInsideMargin(kMiddle);
}

// The speed switch is HUD like the rest of the strip: the battle area below, where monsters arrive,
// stays clear of it.
TEST_F(Layout, TheSpeedSwitchSitsInsideTheTopStrip) {
    const Rect strip = ScreenRect(At("HudTop/Back"));
    const Rect speed = ScreenRect(At("HudTop/BattleSpeed"));
    EXPECT_GE(speed.y, strip.y);
    EXPECT_LE(speed.y + speed.h, strip.y + strip.h);
    EXPECT_GE(speed.x, strip.x);
    EXPECT_LE(speed.x + speed.w, strip.x + strip.w);
}

TEST_F(Layout, TheMiddleBandSitsBetweenTheBattleAreaAndTheBoard) {
    for (const std::string& p : kMiddle) {
        const Rect r = ScreenRect(At(p));
        EXPECT_GE(r.y, 940.0f) << p;         // the battle area ends at 940
        EXPECT_LE(r.y + r.h, 1072.0f) << p;  // the board begins below
    }
    // The fever button is on the right, where a right thumb is.
    EXPECT_GT(ScreenRect(At("HudMiddle/Fever/FeverButton")).x, kScreenW / 2);
}

TEST_F(Layout, TheResultButtonsStayApartAndOutOfTheMargin) {
    const std::vector<std::string> win = {"Results/ReplayWin/Next", "Results/ReplayWin/Lobby",
                                          "Results/ReplayWin/Replay"};
    const std::vector<std::string> lose = {"Results/ReplayLose/Lobby", "Results/ReplayLose/Replay"};
    ExpectApart(win);
    ExpectApart(lose);
    ExpectInsideMargin(win);
    ExpectInsideMargin(lose);
    // Below the cards, which they must not cover.
    for (const std::string& p : win)
        EXPECT_FALSE(Overlap(ScreenRect(At(p)), ScreenRect(At("Results/WinPanel/Card"))));
    for (const std::string& p : lose)
        EXPECT_FALSE(Overlap(ScreenRect(At(p)), ScreenRect(At("Results/LosePanel/Card"))));
}

TEST_F(Layout, OnATallerPhoneTheTopStripKeepsToTheTopAndTheBandToTheCentre) {
    h.input.SetScreenSize(1080, 2340);
    const Rect stage = ScreenRect(At("HudTop/Stage"));
    const Rect turn = ScreenRect(At("HudMiddle/TurnCount"));
    EXPECT_NEAR(stage.y, 40.0f, 0.01f);
    EXPECT_NEAR(turn.y, 946.0f + (2340 - 1920) / 2.0f, 0.01f);
}

}  // namespace
