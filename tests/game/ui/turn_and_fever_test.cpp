// The turn indicator through a battle's phases, and the fever button's three answers.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "game/battle/battle_scene_core.h"
#include "game/widgets/hud_art.h"
#include "game/ui/stage_start_notice_ui.h"
#include "game/ui/ui_fever_gauge.h"
#include "game/ui/ui_turn_count.h"
#include "hud_fixture.h"

using game::Turn;
using game::UITurnCount;
using hud_test::HudScene;
using hud_test::StatePlays;
namespace art = game::hud::art;
namespace tpl = game::battle_templates;

namespace {

struct Indicator {
    explicit Indicator(HudScene& scene) : h(scene) {}
    HudScene& h;
    StatePlays plays;

    const std::string& Sprite() const { return h.hud.turnCount->turnCountImage->sprite; }
    const std::string& Caption() const { return h.hud.turnCount->turnCountText->text; }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Run(1);
            plays.Observe(*h.hud.turnCount->Anim());
        }
    }
    void RunUntil(Turn turn) {
        for (int i = 0; i < 60 * 20 && h.Turns().CurrentTurn() != turn; ++i) Run(1);
        ASSERT_EQ(h.Turns().CurrentTurn(), turn);
    }
};

TEST(TurnIndicator, BumpsOnceForEachPhaseAndShowsItsPicture) {
    HudScene h;
    Indicator ind{h};
    EXPECT_EQ(UITurnCount::Instance(), h.hud.turnCount.Get());

    ind.Run(30);  // the opening enemy phase
    EXPECT_EQ(ind.Sprite(), art::kTurnEnemy);
    EXPECT_EQ(ind.Caption(), "ENEMY");
    EXPECT_EQ(ind.plays.Count("Bump"), 1);

    ind.RunUntil(Turn::Player);
    ind.Run(10);
    EXPECT_EQ(ind.Sprite(), art::kTurnPlayer3);
    EXPECT_EQ(ind.Caption(), "YOUR TURN");
    EXPECT_EQ(ind.plays.Count("Bump_Small"), 1);

    // A chain that leaves two touches.
    ind.plays.Clear();
    h.s.CallInFrame([&] {
        h.Turns().PlayerTouch();
        UITurnCount::Instance()->ChangeTurnCountImage(2);
    });
    ind.Run(20);
    EXPECT_EQ(ind.Sprite(), art::kTurnPlayer2);
    EXPECT_EQ(ind.plays.Count("Bump_Small"), 1);

    // The last touches; the attack phase holds while shots are stacked.
    h.Model().basicAttackStack = 5;
    h.s.CallInFrame([&] {
        h.Turns().PlayerTouch();
        h.Turns().PlayerTouch();
    });
    ind.plays.Clear();
    ind.RunUntil(Turn::PlayerAttack);
    ind.Run(30);
    EXPECT_EQ(ind.Sprite(), art::kTurnAttack);
    EXPECT_EQ(ind.Caption(), "ATTACK!");
    EXPECT_EQ(ind.plays.Count("Attack"), 1);

    h.Model().basicAttackStack = 0;
    ind.RunUntil(Turn::Enemy);
    ind.Run(30);
    EXPECT_EQ(ind.Sprite(), art::kTurnEnemy);
    EXPECT_EQ(ind.plays.Count("Bump"), 1);
    EXPECT_EQ(ind.plays.Count("Attack"), 1);
}

TEST(TurnIndicator, ShowsThreeTouchesWhenTheFirstTurnWaitedForTheBanner) {
    // The banner outlasts the opening enemy phase: the turn cycle repeats the touches each frame it
    // waits, and the indicator must come out of it showing them, not the enemy.
    HudScene h(0, [](game::GameData& d) { d.Battle.StageStartNoticeSeconds = 3.0f; });
    Indicator ind{h};
    ind.RunUntil(Turn::Player);
    ind.Run(5);
    EXPECT_EQ(ind.Sprite(), art::kTurnPlayer3);
    EXPECT_EQ(h.hud.turnCount->CurrentTurn(), UITurnCount::TurnCountType::Player_3);
}

TEST(StageBanner, TheHudsBannerIsTheOneTheFirstPlayerPhaseWaitsFor) {
    HudScene h(0, [](game::GameData& d) { d.Battle.StageStartNoticeSeconds = 3.0f; });
    h.Run(1);
    ASSERT_TRUE(h.hud.banner.Get());
    EXPECT_FALSE(h.s.banner.Get());  // the HUD linked its banner, so the test scene added none
    EXPECT_TRUE(h.hud.banner->IsAnimPlaying());
    EXPECT_EQ(h.hud.banner->stageText->text, "STAGE 1");
    int playerWhileBannerPlays = 0;
    h.s.RunUntil([&] {
        if (h.s.Turn() == Turn::Player && h.hud.banner->IsAnimPlaying()) ++playerWhileBannerPlays;
        return h.s.Turn() == Turn::Player;
    });
    EXPECT_EQ(playerWhileBannerPlays, 0);
    EXPECT_NEAR(h.s.Now(), 3.0, 2 * test_support::kDt + 1e-4);
}

TEST(TurnIndicator, PlaysFeverThroughoutTheFeverThenTheAttack) {
    HudScene h;
    Indicator ind{h};
    ind.RunUntil(Turn::Player);
    h.s.CallInFrame([&] { h.Turns().Fever(); });
    ind.RunUntil(Turn::Fever);
    ind.plays.Clear();
    ind.Run(120);
    EXPECT_EQ(ind.Sprite(), art::kTurnFever);
    EXPECT_EQ(ind.Caption(), "FEVER!");
    EXPECT_TRUE(h.hud.turnCount->Anim()->IsInState("Fever"));
    EXPECT_EQ(ind.plays.Count("Fever"), 1);  // asked each frame, never restarted
    ind.RunUntil(Turn::PlayerAttack);
    ind.Run(1);
    EXPECT_EQ(ind.plays.Count("Attack"), 1);
}

TEST(TurnIndicator, ShowsWhateverNumberOfTouchesATurnHas) {
    // The touches per turn are authored data: the indicator opens each player turn with that many,
    // and after a chain shows one fewer, each change bumping once. Counts without a picture of
    // their own write the number over the plain picture.
    struct Shown {
        const char* sprite;
        const char* number;
    };
    auto expected = [](int touches) {
        switch (touches) {
            case 3: return Shown{art::kTurnPlayer3, ""};
            case 2: return Shown{art::kTurnPlayer2, ""};
            case 1: return Shown{art::kTurnPlayer1, ""};
            case 4: return Shown{art::kTurnPlayerMany, "4"};
            case 6: return Shown{art::kTurnPlayerMany, "6"};
            case 7: return Shown{art::kTurnPlayerMany, "7"};
        }
        ADD_FAILURE() << "no expectation for " << touches;
        return Shown{"", ""};
    };
    for (int touches : {1, 2, 3, 4, 7}) {
        SCOPED_TRACE(touches);
        HudScene h(0, [&](game::GameData& d) { d.Battle.PlayerTurnCount = touches; });
        Indicator ind{h};
        ASSERT_NE(h.hud.turnCount->turnCountNumber.Get(), nullptr);
        auto number = [&] { return h.hud.turnCount->turnCountNumber->text; };
        ind.RunUntil(Turn::Player);
        ind.Run(10);
        EXPECT_EQ(ind.Sprite(), expected(touches).sprite);
        EXPECT_EQ(number(), expected(touches).number);
        EXPECT_EQ(ind.Caption(), "YOUR TURN");
        EXPECT_EQ(ind.plays.Count("Bump_Small"), 1);
        if (touches == 1) continue;

        ind.plays.Clear();
        h.s.CallInFrame([&] {
            h.Turns().PlayerTouch();
            UITurnCount::Instance()->ChangeTurnCountImage(touches - 1);
        });
        ind.Run(20);
        EXPECT_EQ(ind.Sprite(), expected(touches - 1).sprite);
        EXPECT_EQ(number(), expected(touches - 1).number);
        EXPECT_EQ(ind.plays.Count("Bump_Small"), 1);

        // The phases' own pictures carry no number.
        h.Model().basicAttackStack = 5;  // holds the attack phase
        h.s.CallInFrame([&] {
            for (int i = 1; i < touches; ++i) h.Turns().PlayerTouch();
        });
        ind.RunUntil(Turn::PlayerAttack);
        ind.Run(1);
        EXPECT_EQ(ind.Sprite(), art::kTurnAttack);
        EXPECT_EQ(number(), "");
    }
}

TEST(TurnIndicator, NoTouchesOrFewerChangeNothing) {
    HudScene h;
    h.Run(2);
    for (int n : {0, -1}) h.hud.turnCount->ChangeTurnCountImage(n);
    EXPECT_EQ(h.hud.turnCount->CurrentTurn(), UITurnCount::TurnCountType::Enemy);
}

TEST(FeverButton, DuringTheEnemyPhaseSaysItIsNotYourTurnEvenWithAFullGauge) {
    HudScene h;
    h.Run(2);
    h.Model().FeverGaugeCur = h.Model().FeverGaugeMax;
    h.Tap(h.hud.feverButton->GetObject());
    EXPECT_EQ(h.s.Copies(tpl::kFeverNotYourTurn), 1);
    EXPECT_EQ(h.s.Copies(tpl::kFeverNotFull), 0);
    EXPECT_EQ(h.Model().feverCount, 0);
    EXPECT_EQ(h.Model().FeverGaugeCur, h.Model().FeverGaugeMax);
    // The notice shows above the button and goes away by itself.
    engine::Object* notice = h.s.e.FindObject(std::string(tpl::kFeverNotYourTurn) + "(Clone)");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Parent()->Name(), "FeverToasts");
    h.RunSeconds(2.0f);
    EXPECT_EQ(h.s.Copies(tpl::kFeverNotYourTurn), 0);
}

TEST(FeverButton, InThePlayerTurnWithAPartlyFilledGaugeSaysToFillIt) {
    HudScene h;
    h.s.ToPlayerPhase();
    h.Model().FeverGaugeCur = 4;
    h.Tap(h.hud.feverButton->GetObject());
    EXPECT_EQ(h.s.Copies(tpl::kFeverNotFull), 1);
    EXPECT_EQ(h.s.Copies(tpl::kFeverNotYourTurn), 0);
    EXPECT_EQ(h.Model().feverCount, 0);
    EXPECT_EQ(h.Model().FeverGaugeCur, 4);
}

TEST(FeverButton, WithAFullGaugeStartsTheFeverAndEmptiesTheGauge) {
    HudScene h;
    h.s.ToPlayerPhase();
    h.Model().FeverGaugeCur = h.Model().FeverGaugeMax;
    // A first full gauge brings the onboarding: input is blocked for a moment, then the panel
    // waits for the button, which must stay reachable above it.
    h.Run(1);
    EXPECT_TRUE(h.s.core.inputBlocker->ActiveSelf());
    h.RunSeconds(1.0f);
    ASSERT_FALSE(h.s.core.inputBlocker->ActiveSelf());
    ASSERT_TRUE(h.s.core.feverOnboardPanel->ActiveSelf());

    h.Tap(h.hud.feverButton->GetObject());
    EXPECT_EQ(h.Model().feverCount, 1);
    EXPECT_EQ(h.Model().FeverGaugeCur, 0);
    EXPECT_FALSE(h.s.core.feverOnboardPanel->ActiveSelf());
    EXPECT_EQ(h.s.Copies(tpl::kFeverNotFull) + h.s.Copies(tpl::kFeverNotYourTurn), 0);
    EXPECT_GE(h.s.RunUntil([&] { return h.Turns().CurrentTurn() == Turn::Fever; }, 90), 60);
}

TEST(FeverButton, TheInputBlockerKeepsTheButtonFromBeingPressed) {
    HudScene h;
    h.s.ToPlayerPhase();
    h.Model().FeverGaugeCur = h.Model().FeverGaugeMax;
    h.Run(1);
    ASSERT_TRUE(h.s.core.inputBlocker->ActiveSelf());
    h.Tap(h.hud.feverButton->GetObject());
    EXPECT_EQ(h.Model().feverCount, 0);
}

TEST(FeverButton, AGaugeEmptiedByTheFeverIsReadyAgainWhenCountsFillIt) {
    // A gauge of one step: the first count after the fever fills it from empty, and that must read
    // as newly full.
    HudScene h(0, [](game::GameData& d) { d.Battle.FeverGaugeMax = 1; });
    h.s.CountTemplate(tpl::kFeverReady);
    h.s.store->SetString(game::BattleModel::kFeverOnboardKey, "true");  // the onboarding was seen
    h.s.ToPlayerPhase();
    h.Model().AddCount(game::CellColor::Blue, 1, {});
    EXPECT_EQ(h.s.Created(tpl::kFeverReady), 1);

    h.Tap(h.hud.feverButton->GetObject());
    ASSERT_EQ(h.Model().feverCount, 1);
    EXPECT_EQ(h.Model().FeverGaugeCur, 0);
    ASSERT_GE(h.s.RunUntil([&] { return h.Turns().CurrentTurn() == Turn::Fever; }), 0);
    h.Model().basicAttackStack = 0;  // nothing fires the shots here
    ASSERT_GE(h.s.RunUntil([&] { return h.Turns().CurrentTurn() == Turn::Player; }), 0);
    h.Model().AddCount(game::CellColor::Blue, 1, {});
    EXPECT_EQ(h.Model().FeverGaugeCur, 1);
    EXPECT_EQ(h.s.Created(tpl::kFeverReady), 2);
}

}  // namespace
