/*
 * Drives the static analytics calls and checks what comes out at the other end, either as events
 * held by a recording reporter or as lines in the engine's log. The calls take no engine argument,
 * so the tests pin down which engine they reach: the newest one alive, or the one whose scene load
 * is running. The reporter belongs to that engine, and setting a null one brings the log reporter
 * back. With no engine alive a call throws.
 */
#include <gtest/gtest.h>

#include "game/support/battle_test_support.h"

using game::AnalyticsManager;
using game::AnalyticsParameter;

namespace {

TEST(AnalyticsManager, EachGameEventHasItsNameAndParametersInOrder) {
    engine::Engine e;
    auto recorder = std::make_shared<test_support::RecordingReporter>();
    AnalyticsManager::SetReporter(recorder);
    AnalyticsManager::UseFever();
    AnalyticsManager::StageStart(3, true, 75);
    AnalyticsManager::StageReplay(-1, false);
    AnalyticsManager::StageClear(2, 64);
    AnalyticsManager::StageFail(-1);
    AnalyticsManager::SessionTime("SESSION_TIME_2_MIN");
    AnalyticsManager::SetReporter(nullptr);
    AnalyticsManager::UseFever();  // goes to the log reporter, not the recorder

    using P = std::vector<AnalyticsParameter>;
    const std::vector<std::pair<std::string, P>> expected = {
        {"USE_FEVER", {}},
        {"STAGE_START", {{"stageIdx", 3}, {"isCleared", true}, {"prevHpPercent", 75}}},
        {"STAGE_REPLAY", {{"stageIdx", -1}, {"isCleared", false}}},
        {"STAGE_CLEAR", {{"stageIdx", 2}, {"hpPercent", 64}}},
        {"STAGE_FAIL", {{"stageIdx", -1}}},
        {"SESSION_TIME_2_MIN", {}},
    };
    // Has to be an ASSERT, as the loop indexes the recorded events up to the expected count. Six
    // events and not seven also prove that the last UseFever missed the recorder.
    ASSERT_EQ(recorder->Events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder->Events[i].Name, expected[i].first);
        EXPECT_EQ(recorder->Events[i].Parameters, expected[i].second);
    }
    // Booleans stay booleans: a reporter must not see isCleared as 1.
    EXPECT_TRUE(std::holds_alternative<bool>(recorder->Events[1].Parameters[1].Value));
}

TEST(AnalyticsManager, TheDesktopReporterWritesOneLogLinePerEvent) {
    engine::Engine e;
    std::vector<std::string> lines;
    int id =
        engine::log::AddListener([&](engine::log::Level, std::string_view who, std::string_view message) {
            // The listener is told the source of a message, and a line from another source would
            // spoil the exact comparison below.
            if (who == "analytics") lines.emplace_back(message);
        });
    AnalyticsManager::SetReporter(std::make_shared<test_support::RecordingReporter>());
    AnalyticsManager::SetReporter(nullptr);
    AnalyticsManager::StageStart(0, false, 0);
    {
        // A new engine starts on the log reporter, whatever an earlier one was given.
        engine::Engine older;
        AnalyticsManager::SetReporter(std::make_shared<test_support::RecordingReporter>());
    }
    engine::Engine fresh;
    // The engine at the top of this test is still alive and the one in the block is gone, so stage
    // 4 goes to the newest engine and must come out as a log line.
    AnalyticsManager::StageFail(4);
    engine::log::RemoveListener(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"STAGE_START stageIdx=0 isCleared=false prevHpPercent=0",
                                               "STAGE_FAIL stageIdx=4"}));
}

TEST(AnalyticsManager, EachEngineReportsToItsOwnReporterAcrossSceneLoads) {
    auto first = std::make_shared<test_support::RecordingReporter>();
    auto second = std::make_shared<test_support::RecordingReporter>();
    engine::Engine a;
    a.RegisterScene("one", [](engine::Engine&) {});
    AnalyticsManager::SetReporter(first);
    engine::Engine b;  // the newest engine is the one reached from outside any engine's call
    AnalyticsManager::SetReporter(second);
    AnalyticsManager::StageFail(1);
    // Calls made inside an engine's frame or scene load reach that engine, not the newest one.
    a.RegisterScene("reports", [](engine::Engine&) { AnalyticsManager::StageFail(2); });
    // Loading this scene runs its callback with a as the current engine, so the two loads give
    // first two events of stage 2 although b is newer.
    a.LoadScene("reports");
    a.LoadScene("one");
    a.Frame(1.0f / 60.0f);
    a.LoadScene("reports");
    ASSERT_EQ(first->Events.size(), 2u) << "the reporter outlives the engine's scene loads";
    EXPECT_EQ(first->Events[0].Parameters, (std::vector<AnalyticsParameter>{{"stageIdx", 2}}));
    ASSERT_EQ(second->Events.size(), 1u);
    EXPECT_EQ(second->Events[0].Parameters, (std::vector<AnalyticsParameter>{{"stageIdx", 1}}));
}

TEST(AnalyticsManager, WithNoEngineAliveAnEventIsAnError) {
    EXPECT_THROW(AnalyticsManager::UseFever(), std::logic_error);
}

}  // namespace
