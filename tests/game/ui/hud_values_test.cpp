// The HUD's per-frame displays read the battle as it stands.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "game/ui/basic_attack_count_ui.h"
#include "game/ui/color_energy_slider_ui.h"
#include "game/ui/current_stage_ui.h"
#include "game/ui/player_exp_ui.h"
#include "game/ui/player_hp_ui.h"
#include "game/ui/show_from_stage_number.h"
#include "game/ui/ui_fever_gauge.h"
#include "game/ui/ui_fever_on_off.h"
#include "game/ui/ui_fever_time_bar.h"
#include "game/ui/ui_monster_count.h"
#include "hud_fixture.h"

using game::CellColor;
using hud_test::HudScene;

namespace {

// Apart from the rounding test, which calls its function directly, the tests build a battle scene,
// change the battle's state, run frames and read back what the widgets show. No test tells a
// widget about a change: the widget picks it up while a frame runs, so the run between a change
// and its expectations is needed. Settings that must be in place before the scene is built go
// through the callback given to the scene's constructor. The two helpers read a slider or a label
// and need that component to be present on the object.
float SliderOf(const engine::Object& o) {
    return o.GetComponent<engine::ui::Slider>()->Value();
}
// Returns a reference to the label's own text, not a copy, so a kept result follows later changes
// and must not outlive the label.
const std::string& LabelOf(const engine::Object& o, const char* path) {
    return o.Find(path)->GetComponent<engine::ui::Label>()->text;
}

TEST(HudValues, ThirtyOfOneHundredTwentyHitPointsReadAQuarterAndThirty) {
    // Of 120 hit points 90 are lost, so 30 remain: the bar reads 30 / 120 = 0.25 and the text
    // gives the plain 30.
    HudScene h(0, [](game::GameData& d) { d.Battle.playerMaxHp = 120; });
    h.Run(1);
    h.Model().Hurt(90);
    h.Run(1);
    const engine::Object& bar = h.hud.hp->GetObject();
    EXPECT_FLOAT_EQ(SliderOf(bar), 0.25f);
    // The text is a sibling of the bar, not its child, hence the step up to the parent.
    EXPECT_EQ(bar.Parent()->Find("HpText")->GetComponent<engine::ui::Label>()->text, "30");
}

TEST(HudValues, ExperienceBasicStackMonstersAndStageFollowTheBattle) {
    HudScene h(2);  // stage 3; each test stage holds one wave of 3 monsters
    h.Run(1);
    EXPECT_EQ(h.hud.stage->GetObject().GetComponent<engine::ui::Label>()->text, "STAGE 3");
    h.Model().ExpModel().GetExp(5);  // the first level costs 10
    h.Model().basicAttackStack = 17;
    // Kills count upwards against the stage's total, so two kills read 2/3, not one monster left.
    h.Model().KillCount = 2;
    h.Run(1);
    EXPECT_FLOAT_EQ(SliderOf(h.hud.exp->GetObject()), 0.5f);
    EXPECT_EQ(LabelOf(h.hud.basicAttack->GetObject(), "Count"), "17");
    EXPECT_EQ(h.hud.monsters->GetObject().GetComponent<engine::ui::Label>()->text, "2/3");
}

// The need of a colour attack, buffed, decides how full its gauge reads.
TEST(HudValues, EnergyGaugeReadsEnergyAgainstTheBuffedNeed) {
    // The need is maxValue changed by percent and rounded, and the gauge reads energy / need,
    // capped at 1. For the first row 10 x 0.75 = 7.5 becomes 8, and 4 / 8 = 0.5.
    struct Case {
        int maxValue, percent, energy;
        float expected;
    };
    const Case cases[] = {
        {10, -25, 4, 0.5f},   // the need 7.5 rounds to 8
        {10, -25, 9, 1.0f},   // more than the need reads full
        {10, 0, 3, 0.3f},     //
        {13, -50, 3, 0.5f},   // 6.5 rounds to the even 6
        {10, 50, 0, 0.0f},    //
        {10, -100, 1, 1.0f},  // a need of 0 reads full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxValue << " at " << c.percent << "% with " << c.energy);
        // A new scene for each row keeps one row's energy and buff out of the next.
        HudScene h;
        h.Run(1);
        game::ColorEnergy* blue = h.Model().EnergyOf(CellColor::Blue);
        blue->MaxValue = c.maxValue;
        blue->CurValue = c.energy;
        h.Model().BuffModel().RequiredGaugePercent[CellColor::Blue] = c.percent;
        h.Run(1);
        // The widgets are found by position: 0 is blue here, and a test below takes 3 for green.
        // Reordering the list breaks these tests.
        const engine::Object& gauge = (*h.hud.energyWidgets[0]);
        EXPECT_FLOAT_EQ(gauge.Find("Energy")->GetComponent<engine::ui::Slider>()->Value(), c.expected);
        EXPECT_FALSE(gauge.Find("Count")->ActiveSelf());
    }
}

TEST(HudValues, RequiredEnergyRoundsHalvesToEven) {
    EXPECT_EQ(game::ColorEnergySliderUI::RequiredEnergy(10, -25), 8);
    // Rounding halves up would give 7 here, and rounding them down would give 7 for the 7.5 of the
    // rows around it. Only together do the three pin halves to even.
    EXPECT_EQ(game::ColorEnergySliderUI::RequiredEnergy(13, -50), 6);
    EXPECT_EQ(game::ColorEnergySliderUI::RequiredEnergy(15, -50), 8);
    // The factor first, as the colour attack takes it: 1.05f x 30 lands just below 31.5.
    EXPECT_EQ(game::ColorEnergySliderUI::RequiredEnergy(30, 5), 31);
}

TEST(HudValues, AGaugeShowsItsLockUntilTheColourHasAPerk) {
    HudScene h;
    int blueLevel = 0;
    // The link captures blueLevel by reference, so raising the local variable later is enough to
    // change the answer. Every other colour stays at 0.
    h.Model().Links.PerkLevel = [&](CellColor c) { return c == CellColor::Blue ? blueLevel : 0; };
    h.Run(1);
    const engine::Object& blue = (*h.hud.energyWidgets[0]);
    EXPECT_TRUE(blue.Find("Lock")->ActiveSelf());
    EXPECT_FALSE(blue.Find("Symbol")->ActiveSelf());
    EXPECT_EQ(blue.Find("Back")->GetComponent<engine::ui::Image>()->material, "grey");
    blueLevel = 1;
    h.Run(1);
    EXPECT_FALSE(blue.Find("Lock")->ActiveSelf());
    EXPECT_TRUE(blue.Find("Symbol")->ActiveSelf());
    EXPECT_EQ(blue.Find("Back")->GetComponent<engine::ui::Image>()->material, "");
    // The other colours keep their locks.
    EXPECT_TRUE((*h.hud.energyWidgets[1]).Find("Lock")->ActiveSelf());
}

TEST(HudValues, AColourWithoutAnEnergyRecordShowsAnEmptyGauge) {
    // The green record is removed before the scene is built, so its widget finds nothing to read
    // from the start.
    HudScene h(0, [](game::GameData& d) {
        std::erase_if(d.Battle.colorEnergies,
                      [](const game::ColorEnergy& e) { return e.Color == CellColor::Green; });
    });
    auto* slider = (*h.hud.energyWidgets[3]).Find("Energy")->GetComponent<engine::ui::Slider>();
    // Starting from 0.7 proves that the widget itself writes the 0; a slider left alone would
    // still read 0.7.
    slider->SetValue(0.7f);
    h.Run(1);
    EXPECT_EQ(slider->Value(), 0.0f);
}

TEST(HudValues, FeverGaugeFillsAndMarksAFullGauge) {
    HudScene h;  // the gauge holds 10
    h.Run(1);
    const engine::Object& gauge = h.hud.feverGauge->GetObject();
    const engine::Object* ready = gauge.Find("Gauge/Ready");
    h.Model().FeverGaugeCur = 4;
    h.Run(1);
    EXPECT_FLOAT_EQ(SliderOf(*gauge.Find("Gauge")), 0.4f);
    EXPECT_FALSE(ready->ActiveSelf());
    h.Model().FeverGaugeCur = 10;
    h.Run(1);
    EXPECT_FLOAT_EQ(SliderOf(*gauge.Find("Gauge")), 1.0f);
    EXPECT_TRUE(ready->ActiveSelf());
}

TEST(HudValues, TheFeverSwapsTheGaugeForItsClockAndBack) {
    HudScene h;  // fever lasts 5 s
    h.s.ToPlayerPhase();
    const engine::Object& fever = h.hud.feverGauge->GetObject();
    const engine::Object* gauge = fever.Find("Gauge");
    const engine::Object* clock = fever.Find("FeverTime");
    h.Run(1);
    EXPECT_TRUE(gauge->ActiveSelf());
    EXPECT_FALSE(clock->ActiveSelf());
    // The request does not change the turn at once, so the test runs until the fever turn has
    // begun and counts its two seconds from there.
    h.s.CallInFrame([&] { h.Turns().Fever(); });
    h.s.RunUntil([&] { return h.Turns().CurrentTurn() == game::Turn::Fever; });
    h.RunSeconds(2.0f);
    EXPECT_FALSE(gauge->ActiveSelf());
    ASSERT_TRUE(clock->ActiveSelf());
    // The first check ties the bar to the turn clock, the second to real time: after 2 of 5
    // seconds 3 are left, and 3 / 5 = 0.6. Its wider tolerance leaves room for a few frames.
    EXPECT_NEAR(SliderOf(*clock), h.Turns().TurnTime() / 5.0f, 0.01f);
    EXPECT_NEAR(SliderOf(*clock), 0.6f, 0.02f);
    h.s.RunUntil([&] { return h.Turns().CurrentTurn() != game::Turn::Fever; });
    h.Run(1);
    EXPECT_TRUE(gauge->ActiveSelf());
    EXPECT_FALSE(clock->ActiveSelf());
}

TEST(HudValues, ShowFromStageNumberHidesItsObjectBeforeItsStage) {
    // Indexes start at 0 and stage numbers at 1: indexes 0 and 1 are stages 1 and 2, which hide
    // the object, and indexes 2 to 4 show it.
    for (int idx = 0; idx < 5; ++idx) {
        SCOPED_TRACE(idx + 1);
        test_support::BattleScene s(idx);
        engine::Object& o = s.e.CreateObject("FromStage3");
        o.AddComponentWith<game::ShowFromStageNumber>(
            [](game::ShowFromStageNumber& f) { f.ShowStageNumber = 3; });
        s.Run(2);
        EXPECT_EQ(o.ActiveSelf(), idx + 1 >= 3);
    }
}

TEST(HudValues, CurrentStageLabelFollowsItsTarget) {
    HudScene h;
    engine::Object& label = h.hud.stage->GetObject();
    engine::Object& target = engine::ui::CreateUiObject(*label.Parent(), "Target").GetObject();
    target.GetComponent<engine::ui::RectTransform>()->anchoredPosition = {300, -500};
    h.hud.stage->target = target.Handle();
    h.hud.stage->offset = {20, -10};
    h.Run(1);
    const engine::Vec2 at = label.GetComponent<engine::ui::RectTransform>()->WorldPosition();
    // The offset is added to the target's world position, so both sides are compared in world
    // space rather than by their anchored positions.
    const engine::Vec2 want =
        target.GetComponent<engine::ui::RectTransform>()->WorldPosition() + engine::Vec2{20, -10};
    EXPECT_NEAR(at.x, want.x, 0.01f);
    EXPECT_NEAR(at.y, want.y, 0.01f);
}

}  // namespace
