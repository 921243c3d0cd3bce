/*
 * Checks the battle model's rules for hit points, counts, the fever gauge, input blocking, the
 * fever reminder and the end of a battle. Each case builds a scene of its own, acts on the model
 * or the turn manager, runs fixed frames where time matters, and then reads the model, the scene's
 * objects, the store and the recorded analytics events. A scene can be given a change to the game
 * data and a function that fills the model's Links, the hooks through which it asks or tells the
 * rest of the battle. The chosen stage, the store in use and the block depth are reached through
 * static members.
 */
#include <gtest/gtest.h>

#include "game/support/battle_test_support.h"

using game::BattleModel;
using game::CellColor;
using game::Turn;
using test_support::BattleScene;
using test_support::ErrorLog;
using Result = game::BattleModel::ResultState;

namespace {

namespace tpl = game::battle_templates;

// --- hit points and the red overlay

TEST(BattleModelHp, SetUpStartsFullWithEveryResultPanelHidden) {
    BattleScene s;
    BattleModel& m = *s.Model();
    EXPECT_EQ(m.playerCurHp(), 100);
    EXPECT_EQ(m.FeverGaugeCur, 0);
    EXPECT_EQ(m.feverCount, 0);
    EXPECT_EQ(m.Result(), Result::Playing);
    EXPECT_EQ(m.ExpModel().Level(), 0);
    EXPECT_TRUE(m.BuffModel().ProbabilityDirty);
    // Walks over the addresses of the scene's members, hence the double step through (*o)->.
    for (auto* o : {&s.core.losePanel, &s.core.winPanel, &s.core.replayLose, &s.core.replayWin})
        EXPECT_FALSE((*o)->ActiveSelf());
}

TEST(BattleModelHp, HurtClampsAtZeroAndShowsTheOverlayAtAThirdOrLess) {
    struct Case {
        int damage;
        int hp;
        bool red;
        Result result;
    };
    // The rows sit on both sides of a third of 100: 34 hit points are more than a third, 33 are
    // not. Damage of exactly 100 and of 250 both end at 0, never below.
    const Case cases[] = {
        {0, 100, false, Result::Playing},   {66, 34, false, Result::Playing}, {67, 33, true, Result::Playing},
        {99, 1, true, Result::Playing},     {100, 0, true, Result::Lose},     {250, 0, true, Result::Lose},
        {-20, 100, false, Result::Playing},  // a negative strike cannot lift hit points past the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        int attacked = 0;
        BattleScene s(0, {},
                      [&](BattleScene& b) { b.core.model->Links.PlayerAttacked = [&] { ++attacked; }; });
        s.Model()->Hurt(c.damage);
        EXPECT_EQ(s.Model()->playerCurHp(), c.hp);
        EXPECT_EQ(s.core.redScreen->ActiveSelf(), c.red);
        EXPECT_EQ(s.Model()->Result(), c.result);
        // The hook fires once per strike whatever it does, even for 0 or negative damage.
        EXPECT_EQ(attacked, 1);
    }
}

TEST(BattleModelHp, ALossRunsOnceAndLaterStrikesChangeNothingElse) {
    int lost = 0;
    BattleScene s(2, {}, [&](BattleScene& b) { b.core.model->Links.BattleLost = [&] { ++lost; }; });
    // The first strike decides the battle. The calls after it try each way to decide it again, and
    // neither the result, the hook count nor the reported events may change.
    s.Model()->Hurt(100);
    s.Model()->Hurt(10);
    s.Model()->Lose();
    s.Model()->Win();
    EXPECT_EQ(s.Model()->playerCurHp(), 0);
    EXPECT_EQ(s.Model()->Result(), Result::Lose);
    EXPECT_EQ(lost, 1);
    ASSERT_EQ(s.analytics->Count("STAGE_FAIL"), 1);
    EXPECT_EQ(s.analytics->Events.back().Parameters,
              (std::vector<game::AnalyticsParameter>{{"stageIdx", 2}}));
    EXPECT_EQ(s.analytics->Count("STAGE_CLEAR"), 0);
    EXPECT_FALSE(s.store->HasKey(game::Storage::kProgressionKey));  // nothing is stored on a loss
}

TEST(BattleModelHp, OnlyAHealAboveAThirdHidesTheOverlay) {
    struct Case {
        int hurt;
        int heal;
        int hp;
        bool red;
    };
    // The overlay follows the hit points reached, not the fact of a heal: 33 + 1 = 34 hides it,
    // while 10 + 10 = 20 leaves it on. A heal of 500 stops at the maximum of 100.
    const Case cases[] = {
        {67, 0, 33, true},
        {67, 1, 34, false},
        {67, 500, 100, false},
        {90, 10, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heal);
        BattleScene s;
        s.Model()->Hurt(c.hurt);
        s.Model()->Heal(c.heal);
        EXPECT_EQ(s.Model()->playerCurHp(), c.hp);
        EXPECT_EQ(s.core.redScreen->ActiveSelf(), c.red);
    }
    // A heal never switches the overlay on, even below a third.
    BattleScene s;
    s.Model()->Hurt(90);
    // Switched off by hand at 10 hit points. The heal to 15 is still below a third, so a model
    // that set the overlay from the hit points on each heal would turn it back on.
    s.core.redScreen->SetActive(false);
    s.Model()->Heal(5);
    EXPECT_FALSE(s.core.redScreen->ActiveSelf());
}

// --- counts, colours, heals

TEST(BattleModelCounts, ACountFeedsTheStackAndRaisesOnCountOnlyWithListeners) {
    BattleScene s;
    std::vector<int> counts;
    s.Model()->AddCount(CellColor::Blue, 3, {});  // no listener yet: nothing to call
    auto token = s.Model()->OnCount.Subscribe([&](int c) { counts.push_back(c); });
    s.Model()->AddCount(CellColor::Purple, 2, {});
    s.Model()->AddBasicCount(4);
    s.Model()->OnCount.Unsubscribe(token);
    s.Model()->AddCount(CellColor::Blue, 1, {});
    // The stack takes all four counts, 3 + 2 + 4 + 1 = 10, while the listener hears only the two
    // made during its subscription. AddBasicCount raises the event just as AddCount does.
    EXPECT_EQ(s.Model()->basicAttackStack, 10);
    EXPECT_EQ(counts, (std::vector<int>{2, 4}));
}

TEST(BattleModelCounts, OnlyUnlockedColoursGatherEnergyInTheirFirstRecord) {
    BattleScene s;
    BattleModel& m = *s.Model();
    m.AddCount(CellColor::Blue, 3, {});
    // A locked colour drops its energy for good: these 3 do not turn up after the unlock.
    EXPECT_EQ(m.EnergyOf(CellColor::Blue)->CurValue, 0);
    m.BuffModel().Unlock(CellColor::Blue);
    m.colorEnergies.push_back({CellColor::Blue, 0, 99});  // a later duplicate is never used
    m.AddCount(CellColor::Blue, 3, {});
    m.AddCount(CellColor::Blue, 2, {});
    m.AddCount(CellColor::Green, 5, {});
    // Only the two counts after the unlock are in it, 3 + 2 = 5. The first matching record gets
    // them all, and the added duplicate stays at 0.
    EXPECT_EQ(m.colorEnergies[0].CurValue, 5);
    EXPECT_EQ(m.colorEnergies.back().CurValue, 0);
    EXPECT_EQ(m.EnergyOf(CellColor::Green)->CurValue, 0);
    // Energy has no cap here: the colour attack subtracts what it spends.
    m.AddCount(CellColor::Blue, 40, {});
    EXPECT_EQ(m.colorEnergies[0].CurValue, 45);
}

TEST(BattleModelCounts, HeartsHealCountTimesHealBasicTimesTheBuffOnlyOnceHealIsUnlocked) {
    struct Case {
        int count;
        int healPercent;
        int heal;  // 2 hit points per count before the buff
    };
    // The heal is 2 per count, scaled by 100 plus the percentage and cut to a whole number: count
    // 3 at 25 percent gives 6 * 1.25 = 7.5, so 7. A negative percentage shrinks it: 2 at -50
    // percent gives 1.
    const Case cases[] = {{1, 0, 2}, {3, 0, 6}, {3, 25, 7}, {3, 50, 9}, {2, 100, 8}, {1, -50, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 1000 + c.healPercent);
        BattleScene s;
        BattleModel& m = *s.Model();
        std::vector<std::pair<int, engine::Vec2>> heals;
        m.OnHeal.Subscribe([&](int h, engine::Vec2 p) { heals.push_back({h, p}); });
        // Makes room below the maximum, so that no heal in the table is cut short by it.
        m.Hurt(50);
        m.AddCount(CellColor::Heart, c.count, {1, 2});
        EXPECT_EQ(m.playerCurHp(), 50) << "no heal before it is unlocked";
        EXPECT_TRUE(heals.empty());
        m.BuffModel().HealUnlock();
        m.BuffModel().HealAmountPercent = c.healPercent;
        m.AddCount(CellColor::Heart, c.count, {1, 2});
        EXPECT_EQ(m.playerCurHp(), 50 + c.heal);
        ASSERT_EQ(heals.size(), 1u);
        EXPECT_EQ(heals[0].first, c.heal);
        EXPECT_EQ(heals[0].second, (engine::Vec2{1, 2}));
        // Both calls feed the stack, the one before the unlock too. The gauge gains one for each
        // call, so it stands at 2 whatever the count.
        EXPECT_EQ(m.basicAttackStack, 2 * c.count);
        EXPECT_EQ(m.FeverGaugeCur, 2);
    }
}

// --- the fever gauge

TEST(BattleModelFever, EachTrailRaisesTheGaugeByOneWhateverItsCountAndAFullGaugeShowsReadyOnce) {
    BattleScene s;
    // Counting has to be switched on before the gauge fills, or the creations would be missed.
    s.CountTemplate(tpl::kFeverReady);
    s.CountTemplate(tpl::kFeverReadyVfx);
    BattleModel& m = *s.Model();
    // Nine trails of 7 raise the gauge by 9 and not by 63, one short of the maximum of 10.
    for (int i = 0; i < 9; ++i) m.AddCount(CellColor::Blue, 7, {});
    EXPECT_EQ(m.FeverGaugeCur, 9);
    EXPECT_EQ(s.Created(tpl::kFeverReady), 0);
    // An odd value put in beforehand, so the 20 seconds seen afterwards can only come from the
    // gauge filling up.
    m.touchTime = -3.0f;
    m.AddCount(CellColor::Blue, 1, {});
    EXPECT_EQ(m.FeverGaugeCur, 10);
    EXPECT_EQ(s.Created(tpl::kFeverReady), 1);
    EXPECT_EQ(s.Created(tpl::kFeverReadyVfx), 1);
    EXPECT_FLOAT_EQ(m.touchTime, 20.0f);
    // Adding to a full gauge: no new effects, the reminder's countdown untouched.
    m.touchTime = 4.0f;
    m.AddCount(CellColor::Blue, 1, {});
    // Both ways of raising the gauge are tried at the limit; neither may pass 10 or announce
    // readiness a second time.
    m.AddFever(3);
    EXPECT_EQ(m.FeverGaugeCur, 10);
    EXPECT_EQ(s.Created(tpl::kFeverReady), 1);
    EXPECT_FLOAT_EQ(m.touchTime, 4.0f);
}

TEST(BattleModelFever, GaugeRules) {
    struct Case {
        const char* name;
        int stage;
        bool cheat;
        bool inFever;
        int counts;
        int gauge;
    };
    // A stage without the gauge wins over the cheat, and a running fever collects nothing. With
    // the cheat on an ordinary stage a single trail fills all 10 points.
    const Case cases[] = {
        {"normal stage", 0, false, false, 4, 4},
        {"no-fever stage", 1, false, false, 4, 0},
        {"no-fever stage with the cheat", 1, true, false, 4, 0},
        {"cheat fills at once", 0, true, false, 1, 10},
        {"fever phase", 0, false, true, 4, 0},
        {"test stage", -1, false, false, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene s(c.stage, [&](game::GameData& d) { d.Battle.CHEAT_maxFever = c.cheat; });
        if (c.inFever) {
            s.ToPlayerPhase();
            // The call only starts the change of turn, so the test waits for the phase itself
            // before adding counts.
            s.Turns()->Fever();
            ASSERT_GT(s.RunUntil([&] { return s.Turn() == Turn::Fever; }), 0);
            s.Model()->BuffModel().Unlock(CellColor::Blue);
        }
        for (int i = 0; i < c.counts; ++i) s.Model()->AddCount(CellColor::Blue, 2, {});
        EXPECT_EQ(s.Model()->FeverGaugeCur, c.gauge);
        // The stack (and an unlocked colour) gather in every case.
        EXPECT_EQ(s.Model()->basicAttackStack, 2 * c.counts);
        if (c.inFever) {
            EXPECT_EQ(s.Model()->EnergyOf(CellColor::Blue)->CurValue, 2 * c.counts);
        }
    }
}

TEST(BattleModelFever, AGaugeFilledFromOutsideCreatesNoReadyEffects) {
    BattleScene s;
    s.CountTemplate(tpl::kFeverReady);
    s.ToPlayerPhase();
    // Setting the value directly goes round AddFever, where a filling gauge creates its effects.
    // The shiny notice still comes on, because it follows the gauge's value while frames run.
    s.Model()->FeverGaugeCur = s.Model()->FeverGaugeMax;
    s.Run(30);
    EXPECT_EQ(s.Created(tpl::kFeverReady), 0);
    EXPECT_TRUE(s.core.feverNoticeShiny->ActiveSelf());
}

// --- input blocking

TEST(BattleModelInput, BlocksNestAndAnUnmatchedReleaseDoesNothing) {
    struct Case {
        std::vector<bool> calls;
        int depth;
        bool blocked;
    };
    // The last row, step by step: the release at 0 is ignored, then the depth goes to 1, back to
    // 0, stays at 0 on a second ignored release, and ends at 1. If it could fall below zero, that
    // final block would not take hold.
    const Case cases[] = {
        {{false}, 0, false},
        {{true}, 1, true},
        {{true, true, false}, 1, true},
        {{true, true, false, false}, 0, false},
        {{false, true, false, false, true}, 1, true},
    };
    for (const Case& c : cases) {
        BattleScene s;
        // The counter is static and some rows end with it at 1, so this also checks that a new
        // scene starts again from 0.
        ASSERT_EQ(BattleModel::BlockCounter(), 0);
        for (bool b : c.calls) s.Model()->BlockInput(b);
        EXPECT_EQ(BattleModel::BlockCounter(), c.depth);
        EXPECT_EQ(s.core.inputBlocker->ActiveSelf(), c.blocked);
    }
}

TEST(BattleModelInput, AnUnmatchedReleaseLeavesTheBlockerAsItIs) {
    BattleScene s;
    // Turned on by hand with the depth at 0. A release that merely copied the depth to the object
    // would switch it off.
    s.core.inputBlocker->SetActive(true);
    s.Model()->BlockInput(false);
    EXPECT_TRUE(s.core.inputBlocker->ActiveSelf());
    EXPECT_EQ(BattleModel::BlockCounter(), 0);
}

// --- the fever reminder and onboarding

TEST(BattleModelReminder, ShowsOnlyOnEarlyStagesBeforeTheSecondFeverInThePlayersPhase) {
    struct Case {
        const char* name;
        int stage;
        int fevers;
        bool playerPhase;
        bool shown;
    };
    // The rows mark the limits: stage index 3 is the last that shows the reminder and 4 the first
    // that does not, and the test stage at -1 counts as early. One fever already had still allows
    // it, two do not.
    const Case cases[] = {
        {"stage 1", 0, 0, true, true},
        {"stage 4", 3, 0, true, true},
        {"test stage", -1, 1, true, true},
        {"stage 5", 4, 0, true, false},
        {"after the second fever", 0, 2, true, false},
        {"enemy phase", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene s(c.stage);
        s.store->SetString(BattleModel::kFeverOnboardKey, "true");  // the onboarding was seen
        if (c.playerPhase)
            s.ToPlayerPhase();
        else
            s.Run(1);
        s.Model()->feverCount = c.fevers;
        s.Model()->FeverGaugeCur = s.Model()->FeverGaugeMax;
        // The countdown is set to its end, so a single frame is enough to show whether the other
        // conditions hold.
        s.Model()->touchTime = 0.0f;
        s.Run(1);
        EXPECT_EQ(s.core.feverNotice->ActiveSelf(), c.shown);
    }
}

TEST(BattleModelReminder, ShowsTwentySecondsAfterTheGaugeFillsAndAgainAfterADismissal) {
    BattleScene s;
    s.store->SetString(BattleModel::kFeverOnboardKey, "true");
    s.ToPlayerPhase();
    // Filled through AddCount, one point for each trail, because it is this path that starts the
    // 20 second countdown. Writing the gauge directly would leave touchTime as it was.
    for (int i = 0; i < 10; ++i) s.Model()->AddCount(CellColor::Blue, 1, {});
    const double full = s.Now();
    ASSERT_GT(s.RunUntil([&] { return s.core.feverNotice->ActiveSelf(); }), 0);
    EXPECT_NEAR(s.Now() - full, 20.0, 2 * test_support::kDt);
    // The dismissal starts the countdown over; the gauge is still full, so the notice comes back
    // after another 20 seconds.
    s.core.feverNotice->GetComponent<game::FeverNotice>()->FeverNoticeReset();
    EXPECT_FALSE(s.core.feverNotice->ActiveSelf());
    const double dismissed = s.Now();
    ASSERT_GT(s.RunUntil([&] { return s.core.feverNotice->ActiveSelf(); }), 0);
    EXPECT_NEAR(s.Now() - dismissed, 20.0, 2 * test_support::kDt);
}

TEST(BattleModelReminder, TheOnboardingRunsOnceThenOnlyItsStoredFlagIsConsulted) {
    BattleScene s;
    s.ToPlayerPhase();
    s.Run(1);
    // All touches are still unspent, the condition that lets the onboarding skip its first wait.
    ASSERT_EQ(s.Turns()->TurnCount, 3);
    s.Model()->FeverGaugeCur = s.Model()->FeverGaugeMax;
    s.Run(1);
    // The flag is stored as the onboarding begins and not when it ends, so it counts as seen even
    // if the battle stops halfway.
    EXPECT_EQ(s.store->GetString(BattleModel::kFeverOnboardKey), "true");
    EXPECT_EQ(BattleModel::BlockCounter(), 1);
    EXPECT_TRUE(s.core.inputBlocker->ActiveSelf());
    const double begun = s.Now();
    // A full touch count skips the first wait: the panel shows on the next frame.
    ASSERT_GT(s.RunUntil([&] { return s.core.feverOnboardPanel->ActiveSelf(); }), 0);
    EXPECT_NEAR(s.Now() - begun, test_support::kDt, 1e-4);
    ASSERT_GT(s.RunUntil([&] { return BattleModel::BlockCounter() == 0; }), 0);
    // Input stays blocked for half a second after the panel appears, then comes free while the
    // panel remains.
    EXPECT_NEAR(s.Now() - begun, test_support::kDt + 0.5, 2 * test_support::kDt);
    EXPECT_FALSE(s.core.inputBlocker->ActiveSelf());
    EXPECT_TRUE(s.core.feverOnboardPanel->ActiveSelf());  // until the player starts the fever
    s.Turns()->Fever();
    EXPECT_FALSE(s.core.feverOnboardPanel->ActiveSelf());
    s.RunUntil([&] { return s.Turn() == Turn::Fever; });

    // A second battle on the same store shows the reminder but never the onboarding.
    auto store = std::move(s.store);
    BattleScene again;
    // The new scene brings its own store, so the first battle's store has to be put in use after
    // the scene is built and before the player phase begins.
    game::Storage::Use(store.get());
    again.ToPlayerPhase();
    again.Model()->FeverGaugeCur = again.Model()->FeverGaugeMax;
    // Half a second, far more than the single frame in which the onboarding began in the first
    // battle.
    again.Run(30);
    EXPECT_EQ(BattleModel::BlockCounter(), 0);
    EXPECT_FALSE(again.core.feverOnboardPanel->ActiveSelf());
    // Puts the second scene's own store back in use before the borrowed one goes out of scope.
    game::Storage::Use(again.store.get());
}

TEST(BattleModelReminder, WithTouchesSpentTheOnboardingWaitsItsDelayFirst) {
    BattleScene s;
    s.ToPlayerPhase();
    // One touch spent is enough: the count is no longer full, so the panel comes after a quarter
    // of a second and not on the next frame.
    s.Turns()->PlayerTouch();
    s.Run(1);
    s.Model()->FeverGaugeCur = s.Model()->FeverGaugeMax;
    s.Run(1);
    const double begun = s.Now();
    ASSERT_GT(s.RunUntil([&] { return s.core.feverOnboardPanel->ActiveSelf(); }), 0);
    EXPECT_NEAR(s.Now() - begun, 0.25, 2 * test_support::kDt);
}

// --- win, loss and their sequences

TEST(BattleModelResult, TheBattleIsWonOnceEveryWaveIsOutAndNoMonsterIsLeft) {
    // The hooks read these variables by reference, so the test can change the answers while the
    // battle runs.
    bool wavesDone = false, monstersLeft = true;
    int won = 0;
    BattleScene s(0, {}, [&](BattleScene& b) {
        b.core.model->Links.AllWavesSpawned = [&] { return wavesDone; };
        b.core.model->Links.AnyMonsterLeft = [&] { return monstersLeft; };
        b.core.model->Links.BattleWon = [&] { ++won; };
    });
    s.Run(10);
    // A cleared field with waves still to come is only a gap between waves, and the next steps try
    // the opposite case. Only both conditions together may win.
    monstersLeft = false;
    s.Run(10);
    EXPECT_EQ(s.Model()->Result(), Result::Playing);
    wavesDone = true;
    monstersLeft = true;
    s.Run(10);
    EXPECT_EQ(s.Model()->Result(), Result::Playing);
    monstersLeft = false;
    s.Run(1);
    EXPECT_EQ(s.Model()->Result(), Result::Win);
    s.Run(10);
    s.Model()->Hurt(1000);  // still lowers hit points, the result stays
    EXPECT_EQ(s.Model()->playerCurHp(), 0);
    EXPECT_EQ(s.Model()->Result(), Result::Win);
    // The win holds through ten more frames in which both conditions stay true, and still it is
    // announced just once.
    EXPECT_EQ(won, 1);
    EXPECT_EQ(s.analytics->Count("STAGE_FAIL"), 0);
}

TEST(BattleModelResult, WithoutAWaveGeneratorNoBattleIsWon) {
    BattleScene s;
    // With no hook to say that the waves are out, the model must take them as not finished,
    // however long it runs.
    s.Run(300);
    EXPECT_EQ(s.Model()->Result(), Result::Playing);
}

TEST(BattleModelResult, AWinStoresTheClearRecordAndReportsThisBattlesHitPoints) {
    BattleScene s(0, {}, [](BattleScene& b) {
        // The levels differ between colours, so a mix-up among the four stored level fields would
        // show.
        b.core.model->Links.PerkLevel = [](CellColor c) {
            return c == CellColor::Blue ? 1 : c == CellColor::Yellow ? 2 : 0;
        };
    });
    s.Model()->Hurt(20);
    s.Model()->Win();
    // Compares the stored text itself, so a renamed or reordered field in the saved progress fails
    // here.
    EXPECT_EQ(
        s.store->GetString(game::Storage::kProgressionKey),
        R"({"Stages":[{"HpPercent":80,"BlueLevel":1,"PurpleLevel":0,"YellowLevel":2,"GreenLevel":0}]})");
    ASSERT_EQ(s.analytics->Count("STAGE_CLEAR"), 1);
    EXPECT_EQ(s.analytics->Events.back().Parameters,
              (std::vector<game::AnalyticsParameter>{{"stageIdx", 0}, {"hpPercent", 80}}));
}

TEST(BattleModelResult, HpPercentTruncatesAndAZeroMaximumGivesZero) {
    struct Case {
        int maxHp;
        int hurt;
        int percent;
    };
    // Fractions are cut, not rounded: 2 of 3 is 66.7 and gives 66, 119 of 120 is 99.2 and gives
    // 99. A maximum of 0 must give 0 without a division by it.
    for (const Case& c : {Case{3, 1, 66}, Case{120, 1, 99}, Case{0, 0, 0}}) {
        BattleScene s(0, [&](game::GameData& d) { d.Battle.playerMaxHp = c.maxHp; });
        if (c.hurt > 0) s.Model()->Hurt(c.hurt);
        s.Model()->Win();
        ASSERT_EQ(game::Storage::GetStageProgression().Stages.size(), 1u);
        EXPECT_EQ(game::Storage::GetStageProgression().Stages[0].HpPercent, c.percent);
    }
}

// The loader keeps hit points far below the int limit; the model's arithmetic stays defined there.
TEST(BattleModelHp, HitPointsAtTheIntLimitNeitherWrapNorLoseTheResult) {
    // With the maximum at the int limit, adding a full heal to full hit points would overflow a
    // plain int sum, and so would subtracting the negative strike.
    BattleScene s(0, [](game::GameData& d) { d.Battle.playerMaxHp = 2147483647; });
    BattleModel& m = *s.Model();
    m.Heal(2147483647);
    EXPECT_EQ(m.playerCurHp(), 2147483647);
    m.Hurt(-2147483647);  // a negative strike cannot lift hit points past the maximum
    EXPECT_EQ(m.playerCurHp(), 2147483647);
    m.Hurt(1);
    EXPECT_EQ(m.playerCurHp(), 2147483646);
    m.Win();
    ASSERT_EQ(game::Storage::GetStageProgression().Stages.size(), 1u);
    // 2147483646 * 100 does not fit in 32 bits, so the percentage needs a wider type. The true
    // value lies just under 100 and is cut to 99.
    EXPECT_EQ(game::Storage::GetStageProgression().Stages[0].HpPercent, 99);
}

TEST(BattleModelResult, AWinOnTheTestStageRunsItsSequenceWithoutStoringOrReporting) {
    int panel = 0;
    // Selecting nothing leaves the index at -1 and makes the battle use the data's test stage, as
    // the two assertions confirm.
    BattleScene s(test_support::Selection::kNothing, {},
                  [&](BattleScene& b) { b.core.model->Links.ShowWinPanel = [&] { ++panel; }; });
    ASSERT_EQ(game::StageDataHolder::StageIdx, -1);
    ASSERT_EQ(game::StageDataHolder::StageData, &s.data.TestStage);
    s.Model()->Win();
    // Six seconds outlast the whole win sequence, whose waits of 2.0, 3.5 and 0.2 seconds come to
    // 5.7.
    s.Run(6 * 60);
    EXPECT_FALSE(s.store->HasKey(game::Storage::kProgressionKey));
    EXPECT_TRUE(s.analytics->Events.empty());
    EXPECT_EQ(panel, 1);
    EXPECT_TRUE(s.core.replayWin->ActiveSelf());
}

TEST(BattleModelResult, AClearReportsThisBattlesHitPointsNotTheStoredRecords) {
    BattleScene s(0);
    // An earlier, better clear is stored first. Reporting from the store would give 100, while
    // this battle ended with 50.
    game::Storage::StageClear(0, {100, 0, 0, 0, 0});
    s.Model()->Hurt(s.Model()->playerMaxHp / 2);
    s.Model()->Win();
    ASSERT_EQ(s.analytics->Count("STAGE_CLEAR"), 1);
    EXPECT_EQ(s.analytics->Events.back().Parameters,
              (std::vector<game::AnalyticsParameter>{{"stageIdx", 0}, {"hpPercent", 50}}));
}

TEST(BattleModelResult, ALossOnTheTestStageIsReportedWithStageIdxMinusOne) {
    BattleScene s(test_support::Selection::kNothing);
    ASSERT_EQ(game::StageDataHolder::StageIdx, -1);
    s.Model()->Lose();
    // Unlike a win on the test stage, which reports nothing, a loss there is still sent.
    ASSERT_EQ(s.analytics->Count("STAGE_FAIL"), 1);
    EXPECT_EQ(s.analytics->Events.back().Parameters, (std::vector<game::AnalyticsParameter>{{"stageIdx", -1}}));
}

TEST(BattleModelResult, AClearTheStoreRefusesIsLoggedAndTheWinGoesOn) {
    // Created before the battle, so that the message logged during the win is caught.
    ErrorLog errors;
    BattleScene s(4);  // stage 5 on a fresh store: not the live stage
    s.Model()->Win();
    s.Run(6 * 60);
    EXPECT_TRUE(errors.Contains("invalid stage idx"));
    EXPECT_FALSE(s.store->HasKey(game::Storage::kProgressionKey));
    EXPECT_EQ(s.analytics->Count("STAGE_CLEAR"), 1);
    EXPECT_TRUE(s.core.replayWin->ActiveSelf());
}

TEST(BattleModelResult, WinSequenceTimings) {
    std::vector<std::pair<std::string, double>> steps;
    // The hooks are set while the scene is still being built, so they reach its clock through this
    // pointer. It is filled in right after construction and before Win, which is what sets the
    // hooks off.
    BattleScene* scene = nullptr;
    BattleScene s(0, {}, [&](BattleScene& b) {
        auto& l = b.core.model->Links;
        l.RestoreAutomaticPhysics = [&] { steps.push_back({"physics", scene->Now()}); };
        l.ShowWinPanel = [&] { steps.push_back({"panel", scene->Now()}); };
        l.MoveStarsUp = [&] { steps.push_back({"stars", scene->Now()}); };
    });
    scene = &s;
    s.Run(3);
    const double won = s.Now();
    s.Model()->Win();
    ASSERT_GT(s.RunUntil([&] { return s.core.replayWin->ActiveSelf(); }), 0);
    const double replay = s.Now();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].first, "physics");
    EXPECT_EQ(steps[1].first, "panel");
    EXPECT_EQ(steps[2].first, "stars");
    // A step happens on the first frame at or after its time, so it may be up to one frame late;
    // the small extra absorbs rounding.
    const double tolerance = test_support::kDt + 1e-4;
    // Each wait is measured from the step before it. Counted from the win, the panel comes at 2.0
    // s, the stars at 5.5 s and the replay button at 5.7 s.
    EXPECT_NEAR(steps[1].second - won, 2.0, tolerance);
    EXPECT_NEAR(steps[2].second - steps[1].second, 3.5, tolerance);
    EXPECT_NEAR(replay - steps[2].second, 0.2, tolerance);
}

TEST(BattleModelResult, LoseSequenceTimings) {
    bool physics = false;
    BattleScene s(
        0, [](game::GameData& d) { d.Battle.resultDelay = 1.0f; },
        [&](BattleScene& b) { b.core.model->Links.RestoreAutomaticPhysics = [&] { physics = true; }; });
    s.Run(3);
    const double lost = s.Now();
    s.Model()->Hurt(100);
    ASSERT_GT(s.RunUntil([&] { return s.core.losePanel->ActiveSelf(); }), 0);
    EXPECT_TRUE(physics);
    EXPECT_NEAR(s.Now() - lost, 2.0, test_support::kDt + 1e-4);
    // The button must still be hidden when the panel appears; it follows one second later.
    EXPECT_FALSE(s.core.replayLose->ActiveSelf());
    const double shown = s.Now();
    ASSERT_GT(s.RunUntil([&] { return s.core.replayLose->ActiveSelf(); }), 0);
    EXPECT_NEAR(s.Now() - shown, 1.0, test_support::kDt + 1e-4);
    EXPECT_FALSE(s.core.winPanel->ActiveSelf());
}

}  // namespace
