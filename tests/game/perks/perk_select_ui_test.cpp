/*
 * Puts scripted fingers on an open perk choice and checks which presses count as a pick, what each
 * slot shows and where it lies. The fixture opens the choice and waits out its opening guard, so a
 * test can press at once. Positions come from SlotScreenRect, and a ScriptPointer times press,
 * drag and release in frames from the moment its script is played.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/perks/perk_scene.h"
#include "game/perks/perk_select_item_ui.h"

namespace {

using namespace perk_test;

engine::Vec2 Centre(engine::Rect r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Exactly three perks are eligible for three slots, so the random draw has nothing to decide: slot
// 0 is blue_unlock, 1 is basic and 2 is purple_unlock.
struct OpenChoice : ::testing::Test {
    PerkScene s{{{"blue_unlock", CellColor::Blue, 0, 1, "", {}},
                 {"basic", CellColor::Normal, 0, 1, "", {}},
                 {"purple_unlock", CellColor::Purple, 0, 1, "", {}}}};
    OpenChoice() {
        s.GainLevels(1);
        s.Frame();
        s.PastOpenGuard();
    }
    game::PerkSelectItemUI& Item(int i) { return *s.List().Items.at(size_t(i)).Get(); }
    engine::Animator& Anim(int i) { return *Item(i).GetObject().GetComponent<engine::Animator>(); }
    engine::Vec2 SlotCentre(int i) { return Centre(*s.List().SlotScreenRect(i)); }
};

TEST_F(OpenChoice, PressingASlotSetsSelectedAndReleasingClearsItWhileGameTimeStandsStill) {
    ASSERT_FLOAT_EQ(s.battle.e.GetTime().timeScale, 0.0f);
    engine::ScriptPointer p;
    p.Press(0, SlotCentre(1));
    // The finger slides off the slot before it lifts: no pick.
    p.Drag(20, 24, {540, 60}).Release(25);
    s.input.Play(p.Script());

    // The checks follow the script: 1 + 12 frames end before the drag at frame 20, and 15 more
    // reach frame 28, past the release at 25.
    s.Frame(1);
    EXPECT_TRUE(Anim(1).GetBool(game::PerkSelectItemUI::kSelectedParameter));
    EXPECT_FALSE(Anim(0).GetBool(game::PerkSelectItemUI::kSelectedParameter));
    s.Frame(12);
    // The press animation runs on real time.
    EXPECT_LT(Item(1).GetObject().LocalScale().x, 0.99f);
    EXPECT_FLOAT_EQ(Item(0).GetObject().LocalScale().x, 1.0f);

    s.Frame(15);
    EXPECT_FALSE(Anim(1).GetBool(game::PerkSelectItemUI::kSelectedParameter));
    // The slot needs some frames to grow back to full size after Selected is cleared.
    s.Frame(12);
    EXPECT_FLOAT_EQ(Item(1).GetObject().LocalScale().x, 1.0f);
    EXPECT_TRUE(s.List().IsOpen());
    EXPECT_TRUE(s.Manager().Gained().empty());
}

TEST_F(OpenChoice, TheBackdropTakesEveryTouchAndPicksNothing) {
    // All three points miss the slots, which lie between 0.3 and 0.95 of the height: y 576 to 1824
    // on a 1920 screen.
    for (engine::Vec2 where : {engine::Vec2{540, 80}, engine::Vec2{30, 1900}, engine::Vec2{540, 500}}) {
        engine::ScriptPointer p;
        p.Press(0, where).Release(1);
        s.input.Play(p.Script());
        s.Frame(2);
        EXPECT_TRUE(s.List().IsOpen());
    }
    // The board asks whether the finger is over the UI before it takes a chain.
    engine::ScriptPointer hold;
    // No release is scripted, so the finger is still down when the event system is asked.
    hold.Press(0, {100, 100});
    s.input.Play(hold.Script());
    s.Frame();
    EXPECT_TRUE(s.events.IsPointerOverUI());
    EXPECT_TRUE(s.Manager().Gained().empty());
}

TEST_F(OpenChoice, ASlotShowsTheIconDescriptionAndColourLineOfItsPerk) {
    EXPECT_EQ(Item(0).Image->sprite, "perks/blue_unlock.svg");
    EXPECT_EQ(Item(0).Text->text, "blue_unlock text");
    EXPECT_EQ(Item(0).Caption->text, "BLUE");
    EXPECT_EQ(Item(1).Caption->text, "BASIC");
    EXPECT_EQ(Item(2).Caption->text, "PURPLE");
    EXPECT_NE(Item(0).Caption->color, Item(2).Caption->color);
}

TEST_F(OpenChoice, SlotsLieInTheLowerPartOfTheScreenInDisplayOrderAndApart) {
    const float h = s.input.ScreenSize().y;
    float lastBottom = 0;
    for (int i = 0; i < 3; ++i) {
        const engine::Rect r = *s.List().SlotScreenRect(i);
        // Screen y grows downwards, so r.y is the top edge and must lie below the previous slot's
        // bottom.
        EXPECT_GT(r.y, h * 0.3f) << "slot " << i;
        EXPECT_LT(r.y + r.h, h * 0.95f) << "slot " << i;
        EXPECT_GE(r.h, 200.0f);  // a thumb-sized target at the reference size
        EXPECT_GT(r.y, lastBottom) << "slot " << i << " overlaps the one above";
        lastBottom = r.y + r.h;
    }
}

TEST_F(OpenChoice, TwoTapsInOneFrameGrantTheFirstSlotTappedOnly) {
    engine::ScriptPointer p;
    // Both taps fall in frame 0. The first closes the choice, so the second must find nothing to
    // pick, or Purple would gain a level.
    p.Press(0, SlotCentre(0)).Release(0).Press(0, SlotCentre(2)).Release(0);
    s.input.Play(p.Script());
    s.Frame(3);
    EXPECT_FALSE(s.List().IsOpen());
    ASSERT_EQ(s.Manager().Gained().size(), 1u);
    EXPECT_EQ(s.Manager().Gained()[0]->Id, "blue_unlock");
    EXPECT_EQ(s.Manager().GetLevel(CellColor::Purple), 0);
}

}  // namespace
