#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "game/support/battle_test_support.h"

using game::Turn;
using test_support::BattleScene;
using test_support::kDt;

namespace {

// The game time at which the phase first becomes `turn`, or -1.
double TimeWhen(BattleScene& s, Turn turn, int maxFrames = 60 * 60) {
    return s.RunUntil([&] { return s.Turn() == turn; }, maxFrames) < 0 ? -1.0 : s.Now();
}

void SpendTouches(BattleScene& s) {
    for (int i = 0; i < s.Turns()->PlayerTurnCount; ++i) s.Turns()->PlayerTouch();
}

TEST(TurnCycle, OpensWithAnEnemyPhaseOfEnemyTurnTimeThenThePlayersTouches) {
    BattleScene s;
    s.Run(1);
    EXPECT_EQ(s.Turn(), Turn::Enemy);
    // Set from EnemyTurnTime before the first frame, not the constructor's 3 s.
    EXPECT_NEAR(s.Turns()->TurnTime(), 1.5f - kDt, 1e-4);
    const double start = TimeWhen(s, Turn::Player);
    EXPECT_NEAR(start, 1.5, kDt + 1e-4);
    EXPECT_EQ(s.Turns()->TurnCount, 3);
}

TEST(TurnCycle, TheFirstPlayerPhaseWaitsForTheStageBannerHoweverLongTheEnemyPhaseIsOver) {
    BattleScene s(0, [](game::GameData& d) { d.Battle.StageStartNoticeSeconds = 4.0f; });
    s.Run(1);
    ASSERT_TRUE(s.banner->IsAnimPlaying());
    EXPECT_EQ(s.banner->stageText->text, "STAGE 1");
    int playerBeforeBannerEnded = 0;
    s.RunUntil([&] {
        if (s.Turn() == Turn::Player && s.banner->IsAnimPlaying()) ++playerBeforeBannerEnded;
        return s.Turn() == Turn::Player;
    });
    EXPECT_EQ(playerBeforeBannerEnded, 0);
    EXPECT_NEAR(s.Now(), 4.0, 2 * kDt + 1e-4);
}

TEST(TurnCycle, LaterPlayerPhasesDoNotWaitForTheBanner) {
    BattleScene s;
    s.ToPlayerPhase();
    SpendTouches(s);
    ASSERT_GT(TimeWhen(s, Turn::Enemy), 0.0);
    // A banner playing now must not hold the next player phase.
    auto longer = std::make_shared<engine::AnimClip>();
    longer->Name = game::kStageBannerClip;
    longer->Length = 10.0f;
    s.banner->anim->AddClip(longer);
    s.banner->StartAnim();
    const double enemyStart = s.Now();
    EXPECT_NEAR(TimeWhen(s, Turn::Player) - enemyStart, 1.5, kDt + 1e-4);
    EXPECT_TRUE(s.banner->IsAnimPlaying());
}

TEST(TurnCycle, SpentTouchesLeadThroughDelayAttackAndDelayBackToEnemyWithTheirTimings) {
    BattleScene s;
    s.CountTemplate(game::battle_templates::kAttackStartVfx);
    s.CountTemplate(game::battle_templates::kTurnNoticeEnemyTurn);
    s.ToPlayerPhase();
    SpendTouches(s);
    s.Run(1);
    EXPECT_EQ(s.Turn(), Turn::Delay);
    EXPECT_EQ(s.Created(game::battle_templates::kAttackStartVfx), 1);
    const double preStart = s.Now();
    EXPECT_NEAR(TimeWhen(s, Turn::PlayerAttack) - preStart, 0.4, kDt + 1e-4);
    // An empty stack passes into the post-delay on the attack phase's first frame.
    s.Run(1);
    EXPECT_EQ(s.Turn(), Turn::Delay);
    const double postStart = s.Now();
    EXPECT_NEAR(TimeWhen(s, Turn::Enemy) - postStart, 0.6, kDt + 1e-4);
    EXPECT_NEAR(s.Turns()->TurnTime(), 1.5f, 1e-4);
    EXPECT_EQ(s.Created(game::battle_templates::kTurnNoticeEnemyTurn), 1);
    EXPECT_EQ(s.Created(game::battle_templates::kAttackStartVfx), 1);  // the rule fired once
}

TEST(TurnCycle, TheAttackPhaseLastsExactlyAsLongAsShotsRemain) {
    BattleScene s;
    s.ToPlayerPhase();
    s.Model()->basicAttackStack = 2;
    SpendTouches(s);
    ASSERT_GT(TimeWhen(s, Turn::PlayerAttack), 0.0);
    s.Run(30);
    EXPECT_EQ(s.Turn(), Turn::PlayerAttack);
    s.Model()->basicAttackStack = 1;
    s.Run(30);
    EXPECT_EQ(s.Turn(), Turn::PlayerAttack);
    s.Model()->basicAttackStack = 0;
    s.Run(1);
    EXPECT_EQ(s.Turn(), Turn::Delay);
}

TEST(TurnCycle, ThePlayerPhaseHoldsWhileTheBoardIsBusyEvenWithNoTouchesLeft) {
    bool boardIdle = false;
    BattleScene s(0, {}, [&](BattleScene& b) { b.core.turns->Links.BoardIdle = [&] { return boardIdle; }; });
    s.ToPlayerPhase();
    SpendTouches(s);
    s.Run(120);
    EXPECT_EQ(s.Turn(), Turn::Player);
    boardIdle = true;
    s.Run(1);
    EXPECT_EQ(s.Turn(), Turn::Delay);
}

TEST(TurnCycle, TurnCountLagsTheTouchesByOneFrame) {
    BattleScene s;
    s.ToPlayerPhase();
    s.Run(1);
    s.Turns()->PlayerTouch();
    EXPECT_EQ(s.Turns()->TurnCount, 3);
    s.Run(1);
    EXPECT_EQ(s.Turns()->TurnCount, 2);
}

TEST(TurnCycle, FeverBlocksInputForOnePointTwoSecondsThenRunsFeverTimeThenAttacksWithoutDelay) {
    int music = 0, character = 0;
    BattleScene s(0, {}, [&](BattleScene& b) {
        b.core.turns->Links.StartFeverMusic = [&] { ++music; };
        b.core.turns->Links.CharacterFeverStart = [&] { ++character; };
    });
    s.CountTemplate(game::battle_templates::kFeverStart);
    s.ToPlayerPhase();
    s.core.feverOnboardPanel->SetActive(true);
    const int blocksBefore = game::BattleModel::BlockCounter();

    s.Turns()->Fever();
    const double feverAsked = s.Now();
    EXPECT_EQ(game::BattleModel::BlockCounter(), blocksBefore + 1);
    EXPECT_TRUE(s.core.inputBlocker->ActiveSelf());
    EXPECT_FALSE(s.core.feverOnboardPanel->ActiveSelf());
    EXPECT_EQ(s.Model()->feverCount, 1);
    EXPECT_EQ(s.analytics->Count("USE_FEVER"), 1);
    EXPECT_EQ(s.Created(game::battle_templates::kFeverStart), 1);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(character, 1);

    // Still the player phase, with input blocked, until 1.2 s have passed.
    int nonPlayerFrames = 0;
    double feverStart = -1;
    s.RunUntil([&] {
        if (s.Turn() == Turn::Fever) {
            feverStart = s.Now();
            return true;
        }
        nonPlayerFrames += s.Turn() != Turn::Player;
        return false;
    });
    EXPECT_EQ(nonPlayerFrames, 0);
    EXPECT_NEAR(feverStart - feverAsked, 1.2, kDt + 1e-4);
    EXPECT_EQ(game::BattleModel::BlockCounter(), blocksBefore);
    EXPECT_FALSE(s.core.inputBlocker->ActiveSelf());
    EXPECT_FLOAT_EQ(s.Turns()->TurnTime(), 5.0f);

    s.Run(1);
    EXPECT_TRUE(s.core.feverFireVfx->ActiveSelf());
    EXPECT_TRUE(s.core.feverCellPanel->ActiveSelf());
    // Chains during the fever drive the touch count below 0.
    for (int i = 0; i < 5; ++i) s.Turns()->PlayerTouch();
    const double end = TimeWhen(s, Turn::PlayerAttack);
    EXPECT_NEAR(end - feverStart, 5.0, kDt + 1e-4);
    EXPECT_FALSE(s.core.feverFireVfx->ActiveSelf());
    EXPECT_FALSE(s.core.feverCellPanel->ActiveSelf());
    EXPECT_EQ(s.Turns()->TurnCount, -2);
}

// The phases a battle passes through from now on, each with the game time it began, until `until`
// has begun again or maxFrames have run; a frame hook may change the world before each frame is judged.
struct PhaseLog {
    std::vector<Turn> turns;
    std::vector<double> starts;
    void Follow(BattleScene& s, Turn until, const std::function<void(int)>& eachFrame = {},
                int maxFrames = 60 * 20) {
        Turn last = s.Turn();
        int frame = 0;
        s.RunUntil(
            [&] {
                ++frame;
                if (eachFrame) eachFrame(frame);
                if (s.Turn() != last) {
                    last = s.Turn();
                    turns.push_back(last);
                    starts.push_back(s.Now());
                }
                return !turns.empty() && last == until;
            },
            maxFrames);
    }
};

TEST(TurnCycle, AFeverAskedForOverTheLastChainKeepsItsWholeTimeWhenTheBoardSettlesAnyTime) {
    // The touches are spent and the last chain is still being destroyed when the fever is asked for;
    // the board settles `settlesAfter` frames later. The pause before the attack phase (0.4 s) must
    // not begin over a fever that is starting, so it can never cut the fever short.
    struct Case {
        const char* name;
        int settlesAfter;  // 0: already settled in the frame the fever is asked for
    };
    const Case cases[] = {
        {"settled as the fever is asked for", 0},
        {"settles the next frame", 1},
        {"settles early in the blocked start", 30},
        {"the pause would end as the fever begins", 48},
        {"the pause would end just inside the fever", 50},
        {"settles in the last blocked frame", 71},
        {"settles during the fever", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool idle = false;
        BattleScene s(0, {}, [&](BattleScene& b) { b.core.turns->Links.BoardIdle = [&] { return idle; }; });
        s.CountTemplate(game::battle_templates::kAttackStartVfx);
        s.ToPlayerPhase();
        SpendTouches(s);
        s.Run(1);
        ASSERT_EQ(s.Turn(), Turn::Player);
        idle = c.settlesAfter == 0;
        s.Turns()->Fever();
        const double asked = s.Now();

        PhaseLog log;
        log.Follow(s, Turn::Player, [&](int frame) {
            if (frame == c.settlesAfter) idle = true;
        });
        // The fever comes after its blocked start and runs its whole time; the attack phase, the
        // pause after it, the enemy phase and a new player phase follow.
        const std::vector<Turn> expected{Turn::Fever, Turn::PlayerAttack, Turn::Delay, Turn::Enemy, Turn::Player};
        EXPECT_EQ(log.turns, expected);
        if (log.turns != expected) continue;
        EXPECT_NEAR(log.starts[0] - asked, 1.2, kDt + 1e-4);
        EXPECT_NEAR(log.starts[1] - log.starts[0], 5.0, kDt + 1e-4);
        EXPECT_NEAR(log.starts[3] - log.starts[2], 0.6, kDt + 1e-4);
        EXPECT_NEAR(log.starts[4] - log.starts[3], 1.5, kDt + 1e-4);
        s.Run(1);
        EXPECT_EQ(s.Turns()->TurnCount, 3);
        // The fever took over the spent touches: no attack start of its own.
        EXPECT_EQ(s.Created(game::battle_templates::kAttackStartVfx), 0);
    }
}

TEST(TurnCycle, AfterALossThePhasesCycleWithoutNoticesOrTouchCountResets) {
    std::vector<int> shown;
    BattleScene s(0, {}, [&](BattleScene& b) {
        b.core.turns->Links.ShowTurnCount = [&](int n) { shown.push_back(n); };
    });
    s.CountTemplate(game::battle_templates::kTurnNoticeYourTurn);
    s.CountTemplate(game::battle_templates::kTurnNoticeEnemyTurn);
    s.ToPlayerPhase();
    EXPECT_EQ(s.Created(game::battle_templates::kTurnNoticeYourTurn), 1);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 3);

    s.Model()->Hurt(1000);
    ASSERT_EQ(s.Model()->Result(), game::BattleModel::ResultState::Lose);
    shown.clear();
    for (int cycle = 0; cycle < 2; ++cycle) {
        SpendTouches(s);
        ASSERT_GT(TimeWhen(s, Turn::Enemy), 0.0);
        ASSERT_GT(TimeWhen(s, Turn::Player), 0.0);
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(s.Created(game::battle_templates::kTurnNoticeYourTurn), 1);
    EXPECT_EQ(s.Created(game::battle_templates::kTurnNoticeEnemyTurn), 0);
}

}  // namespace
