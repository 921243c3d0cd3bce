// The perk choice opens under a finger that was on its way to the fever button: for a moment it
// takes no press, and a mouse that only hovers over a card leaves the card alone.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/perks/perk_scene.h"
#include "game/perks/perk_select_item_ui.h"

namespace {

using namespace perk_test;

struct JustOpened : ::testing::Test {
    PerkScene s{{{"blue_unlock", CellColor::Blue, 0, 1, "", {}},
                 {"basic", CellColor::Normal, 0, 1, "", {}},
                 {"purple_unlock", CellColor::Purple, 0, 1, "", {}}}};
    JustOpened() {
        s.GainLevels(1);
        s.Frame();
    }
    game::PerkSelectItemUI& Item(int i) { return *s.List().Items.at(size_t(i)).Get(); }
    bool Selected(int i) {
        return Item(i).GetObject().GetComponent<engine::Animator>()->GetBool(
            game::PerkSelectItemUI::kSelectedParameter);
    }
    engine::Vec2 SlotCentre(int i) {
        const engine::Rect r = *s.List().SlotScreenRect(i);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
};

TEST_F(JustOpened, TheGuardComesFromTheShippedTuning) {
    ASSERT_TRUE(s.List().IsOpen());
    EXPECT_GT(s.List().OpenGuardSeconds, 0.0f);
    EXPECT_FLOAT_EQ(s.List().OpenGuardSeconds, s.battle.data.Battle.PerkChoiceOpenGuardSeconds);
    EXPECT_FALSE(s.List().AcceptsPresses());
}

TEST_F(JustOpened, APressRightAfterOpeningPicksNothingEvenWhenLiftedLater) {
    const int guardFrames = int(s.List().OpenGuardSeconds * 60.0f) + 2;
    struct Case {
        const char* name;
        int releaseFrame;
    };
    for (const Case& c : {Case{"quick tap", 1}, Case{"held past the guard", guardFrames}}) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(s.List().AcceptsPresses());
        engine::ScriptPointer p;
        p.Press(0, SlotCentre(0)).Release(c.releaseFrame);
        s.input.Play(p.Script());
        s.Frame(1);
        EXPECT_FALSE(Selected(0));  // no squeeze either
        s.Frame(c.releaseFrame + 1);
        EXPECT_TRUE(s.List().IsOpen());
        EXPECT_TRUE(s.Manager().Gained().empty());
    }
    // Once the moment is over, the same click picks.
    ASSERT_TRUE(s.List().AcceptsPresses());
    s.ClickSlot(0);
    EXPECT_FALSE(s.List().IsOpen());
    ASSERT_EQ(s.Manager().Gained().size(), 1u);
    EXPECT_EQ(s.Manager().Gained()[0]->Id, "blue_unlock");
}

TEST_F(JustOpened, AMouseHoveringOverACardLeavesItsSize) {
    s.PastOpenGuard();
    for (int f = 0; f < 30; ++f) {
        s.input.QueueMove(SlotCentre(1) + engine::Vec2{float(f), 0.0f}, engine::PointerSource::Mouse);
        s.Frame();
    }
    EXPECT_FALSE(Selected(1));
    EXPECT_FLOAT_EQ(Item(1).GetObject().LocalScale().x, 1.0f);
    EXPECT_TRUE(s.List().IsOpen());
}

}  // namespace
