// The battle scene as the game assembles it: scene reloads for replay and next stage, the stage
// selection from the command line, and the real authored data.
#include <gtest/gtest.h>

#include "game/data/game_data_loader.h"
#include "game/support/battle_test_support.h"

using game::StageDataHolder;
using test_support::BattleScene;
using test_support::ErrorLog;

namespace {

TEST(BattleScenes, AReplayReloadsTheSameStageAndReportsItClearedAfterAFirstWin) {
    BattleScene s(0);
    s.Run(2);
    // Winning before the replay is what makes the reported isCleared true; the loss in the next
    // test gives false for the same stage.
    s.Model()->Win();
    s.Run(2);
    // The lambda runs inside a frame, so it sees the stage queued while the old scene is still the
    // only one built. The checks after the call see the reload done.
    s.CallInFrame([&] {
        s.Model()->Replay();
        EXPECT_EQ(StageDataHolder::QueuedStageIdx, 0);
        EXPECT_EQ(s.builds, 1);  // the load takes effect after this frame
    });
    EXPECT_EQ(s.builds, 2);
    EXPECT_EQ(StageDataHolder::StageIdx, 0);
    // Compares addresses, so the selection must point into the scene's own stage table and not at
    // an equal copy.
    EXPECT_EQ(StageDataHolder::StageData, &s.data.StageTable.Stages[0]);
    // Loading moves the queued selection into the current one and empties the queue, which reads
    // as a null pointer and index -1.
    EXPECT_EQ(StageDataHolder::QueuedStageData, nullptr);
    EXPECT_EQ(StageDataHolder::QueuedStageIdx, -1);
    EXPECT_EQ(s.Model()->Result(), game::BattleModel::ResultState::Playing);
    EXPECT_EQ(s.Model()->playerCurHp(), 100);
    // An assertion rather than an expectation, because reading the last event below needs a list
    // that is not empty.
    ASSERT_EQ(s.analytics->Count("STAGE_REPLAY"), 1);
    EXPECT_EQ(s.analytics->Events.back().Parameters,
              (std::vector<game::AnalyticsParameter>{{"stageIdx", 0}, {"isCleared", true}}));
}

TEST(BattleScenes, AReplayAfterALossOfAnUnclearedStageReportsItNotCleared) {
    BattleScene s(0);
    // The damage is ten times the 100 health that a battle on this stage starts with, so the
    // battle is lost before the replay.
    s.Model()->Hurt(1000);
    s.CallInFrame([&] { s.Model()->Replay(); });
    EXPECT_EQ(StageDataHolder::StageIdx, 0);
    ASSERT_EQ(s.analytics->Count("STAGE_REPLAY"), 1);
    EXPECT_EQ(s.analytics->Events.back().Parameters,
              (std::vector<game::AnalyticsParameter>{{"stageIdx", 0}, {"isCleared", false}}));
}

TEST(BattleScenes, ReplayingTheTestStageReloadsItAndReportsNothing) {
    BattleScene s(test_support::Selection::kNothing);
    s.CallInFrame([&] { s.Model()->Replay(); });
    EXPECT_EQ(s.builds, 2);
    EXPECT_EQ(StageDataHolder::StageIdx, -1);
    // Index -1 alone does not tell the test stage from no selection; the data pointer does, being
    // set here and null after a return to the lobby.
    EXPECT_EQ(StageDataHolder::StageData, &s.data.TestStage);
    EXPECT_TRUE(s.analytics->Events.empty());
}

TEST(BattleScenes, NextStageQueuesTheFollowingStageOfTheTable) {
    BattleScene s(2);
    s.CallInFrame([&] { s.Model()->NextStage(); });
    EXPECT_EQ(s.builds, 2);
    EXPECT_EQ(StageDataHolder::StageIdx, 3);
    EXPECT_EQ(StageDataHolder::StageData, &s.data.StageTable.Stages[3]);
}

TEST(BattleScenes, NextStageFromTheTestStageIsStageOne) {
    BattleScene s(-1);
    // The test stage has index -1, so the following index is 0, the first entry of the table.
    s.CallInFrame([&] { s.Model()->NextStage(); });
    EXPECT_EQ(StageDataHolder::StageIdx, 0);
}

TEST(BattleScenes, NextStageOnTheLastStageRefusesAndChangesNothing) {
    ErrorLog errors;
    BattleScene s(9);
    s.CallInFrame([&] { s.Model()->NextStage(); });
    // One more frame gives a wrongly queued load the chance to happen, so the unchanged build
    // count means something.
    s.Run(1);
    EXPECT_EQ(s.builds, 1);
    EXPECT_EQ(StageDataHolder::StageIdx, 9);
    EXPECT_EQ(StageDataHolder::QueuedStageData, nullptr);
    // The message counts stages from one, so index 9 is called stage 10.
    EXPECT_TRUE(errors.Contains("there is no stage after stage 10"));
}

TEST(BattleScenes, ToLobbyLoadsTheLobbyAndTheDepartingSceneClearsTheSelection) {
    BattleScene s(3);
    s.CallInFrame([&] { s.Model()->ToLobby(); });
    EXPECT_EQ(s.e.SceneName(), game::BattleModel::kLobbyScene);
    EXPECT_EQ(StageDataHolder::StageIdx, -1);
    EXPECT_EQ(StageDataHolder::StageData, nullptr);
}

TEST(BattleScenes, CommandLineStageSelection) {
    struct Case {
        const char* value;
        int idx;  // expected StageIdx; -2 for a refusal
    };
    // 0 and 11 lie just outside the range, and -1 is refused although it is the test stage's
    // index. Trailing characters, an empty value and capitals are refused too, so 3x must not be
    // read as 3.
    const Case cases[] = {{"1", 0},   {"10", 9},  {"test", -1}, {"0", -2},   {"11", -2},
                          {"-1", -2}, {"3x", -2}, {"", -2},     {"TEST", -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        game::GameData data = test_support::MakeTestData();
        engine::Engine fresh;  // a fresh game's selection
        const std::string error = game::SelectStageFromCommandLine(c.value, data);
        if (c.idx == -2) {
            EXPECT_NE(error.find("expected a stage number from 1 to 10 or \"test\""), std::string::npos)
                << error;
            EXPECT_EQ(StageDataHolder::StageData, nullptr);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(StageDataHolder::StageIdx, c.idx);
            // The test stage lives outside the table, so its index of -1 must not reach the
            // subscript.
            EXPECT_EQ(StageDataHolder::StageData,
                      c.idx < 0 ? &data.TestStage : &data.StageTable.Stages[size_t(c.idx)]);
        }
    }
}

TEST(BattleScenes, TheAuthoredDataRunsAHeadlessBattleThroughItsTurnCycle) {
    game::GameData data = game::LoadGameData(game::DefaultDataDirectory());
    const auto& tuning = data.Battle;
    BattleScene s(0, [&](game::GameData& d) { d = std::move(data); });
    EXPECT_EQ(s.Model()->playerMaxHp, tuning.playerMaxHp);
    EXPECT_EQ(s.Model()->colorEnergies.size(), 4u);
    EXPECT_EQ(s.Turns()->EnemyTurnTime, s.data.Battle.EnemyTurnTime);
    // The result of RunUntil is multiplied by the frame step to turn it into seconds of battle
    // time.
    const double playerAt = s.RunUntil([&] { return s.Turn() == game::Turn::Player; }) * test_support::kDt;
    // The first player turn waits for the longer of the two times and not for their sum: 1 s and 2
    // s would give 2 s.
    const double expected = std::max(s.data.Battle.EnemyTurnTime, s.data.Battle.StageStartNoticeSeconds);
    EXPECT_NEAR(playerAt, expected, 2 * test_support::kDt + 1e-4);
    for (int i = 0; i < 3; ++i) s.Turns()->PlayerTouch();
    ASSERT_GT(s.RunUntil([&] { return s.Turn() == game::Turn::PlayerAttack; }), 0);
    ASSERT_GT(s.RunUntil([&] { return s.Turn() == game::Turn::Enemy; }), 0);
    ASSERT_GT(s.RunUntil([&] { return s.Turn() == game::Turn::Player; }), 0);
}

}  // namespace
