#include <gtest/gtest.h>

#include <array>

#include "engine/ui/rect_transform.h"
#include "game/perks/perk_scene.h"
#include "game/perks/ui_perk_tooltip.h"
#include "game/perks/ui_perk_tooltip_manager.h"

namespace {

using namespace perk_test;
using game::PerkState;

const char* kBlue = "Crash <sprite=1> to \nAoE damage";
const char* kPurple = "Crash <sprite=2> to \nProjectile shatters when hits an enemy, \napplying slow effect";
const char* kYellow = "Crash <sprite=3> to \nProjectile bounces 4 times";
const char* kGreen = "Crash <sprite=4> to \nProjectile rebounds off walls";

TEST(PerkTooltipText, EachStateAndColourHasItsText) {
    struct Case {
        PerkState state;
        CellColor color;
        std::string text;
    };
    const Case cases[] = {
        {PerkState::StageLocked, CellColor::Blue, "Available after Stage 3"},
        {PerkState::StageLocked, CellColor::Green, "Available after Stage 3"},
        {PerkState::StageLocked, CellColor::Normal, "Available after Stage 3"},
        {PerkState::Locked, CellColor::Purple, "Skill Required"},
        {PerkState::Locked, CellColor::Heart, "Skill Required"},
        {PerkState::Unlocked, CellColor::Blue, kBlue},
        {PerkState::Unlocked, CellColor::Purple, kPurple},
        {PerkState::Unlocked, CellColor::Yellow, kYellow},
        {PerkState::Unlocked, CellColor::Green, kGreen},
        {PerkState::Unlocked, CellColor::Heart, ""},
        {PerkState::Unlocked, CellColor::Normal, ""},
        {PerkState(7), CellColor::Blue, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::PerkTooltipText(c.state, c.color), c.text)
            << "state " << int(c.state) << ", colour " << game::ToString(c.color);
}

TEST(PerkTooltipState, StagesOneAndTwoAreLockedWhateverTheLevel) {
    struct Case {
        int stageIdx, level;
        PerkState state;
    };
    const Case cases[] = {
        {-1, 0, PerkState::StageLocked}, {0, 0, PerkState::StageLocked}, {1, 5, PerkState::StageLocked},
        {2, 0, PerkState::Locked},       {2, 1, PerkState::Unlocked},    {9, -1, PerkState::Locked},
        {9, 3, PerkState::Unlocked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::PerkTooltipState(c.stageIdx, c.level), c.state)
            << "stage index " << c.stageIdx << ", level " << c.level;
}

// The four tooltips, built into four HUD areas of a perk scene.
struct TooltipScene {
    PerkScene s;
    std::array<engine::Object*, 4> areas{};
    engine::Weak<game::UIPerkTooltipManager> manager;

    explicit TooltipScene(int stageIdx)
        : s({{"filler", CellColor::Normal, 0, 1, "", {}}}, Options(stageIdx)) {
        for (size_t i = 0; i < areas.size(); ++i)
            areas[i] = &engine::ui::CreateUiObject(*s.hud.Get(), "Gauge" + std::to_string(i)).GetObject();
        manager = game::BuildPerkTooltips(s.battle.e, *s.hud.Get(), areas);
    }
    static SceneOptions Options(int stageIdx) {
        SceneOptions o;
        o.stageIdx = stageIdx;
        return o;
    }
    engine::Object& Group(size_t colour, const char* which) {
        return *areas[colour]->Find(std::string("PerkTooltip/") + which);
    }
    // The text shown, or "-" when neither or both groups show.
    std::string Shown(size_t colour) {
        engine::Object& locked = Group(colour, "Locked");
        engine::Object& unlocked = Group(colour, "Unlocked");
        if (locked.ActiveSelf() == unlocked.ActiveSelf()) return "-";
        engine::Object& shown = locked.ActiveSelf() ? locked : unlocked;
        return (locked.ActiveSelf() ? "locked: " : "unlocked: ") +
               shown.Find("Text")->GetComponent<engine::ui::Label>()->text;
    }
};

TEST(UIPerkTooltipManager, OnTheFirstTwoStagesEveryColourWaitsForStageThree) {
    for (int stageIdx : {0, 1}) {
        SCOPED_TRACE(stageIdx);
        TooltipScene t(stageIdx);
        t.s.Frame();
        t.s.Manager().AddLevel(CellColor::Blue);
        t.s.Frame();
        for (size_t c = 0; c < 4; ++c) EXPECT_EQ(t.Shown(c), "locked: Available after Stage 3") << c;
    }
}

TEST(UIPerkTooltipManager, FromStageThreeAColourShowsItsAttackOnceAPerkOfItIsGained) {
    TooltipScene t(2);
    t.s.Frame();
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(t.Shown(c), "locked: Skill Required") << c;
    t.s.Manager().AddLevel(CellColor::Purple);
    t.s.Manager().AddLevel(CellColor::Green);
    t.s.Frame();
    EXPECT_EQ(t.Shown(0), "locked: Skill Required");
    EXPECT_EQ(t.Shown(1), std::string("unlocked: ") + kPurple);
    EXPECT_EQ(t.Shown(2), "locked: Skill Required");
    EXPECT_EQ(t.Shown(3), std::string("unlocked: ") + kGreen);
}

TEST(UIPerkTooltip, SetTooltipShowsOneGroupAndAnUnknownStateChangesNothing) {
    TooltipScene t(2);
    game::UIPerkTooltip* tooltip = t.areas[0]->Find("PerkTooltip")->GetComponent<game::UIPerkTooltip>();
    ASSERT_NE(tooltip, nullptr);
    tooltip->SetTooltip(PerkState::Unlocked, "open");
    EXPECT_EQ(t.Shown(0), "unlocked: open");
    tooltip->SetTooltip(PerkState::StageLocked, "later");
    EXPECT_EQ(t.Shown(0), "locked: later");
    tooltip->SetTooltip(PerkState::Locked, "needed");
    EXPECT_EQ(t.Shown(0), "locked: needed");
    tooltip->SetTooltip(PerkState(42), "ignored");
    EXPECT_EQ(t.Shown(0), "locked: needed");
    // The unlocked text kept its own value while hidden.
    EXPECT_EQ(t.Group(0, "Unlocked").Find("Text")->GetComponent<engine::ui::Label>()->text, "open");
}

}  // namespace
