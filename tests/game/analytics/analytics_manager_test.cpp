#include <gtest/gtest.h>

#include "game/support/battle_test_support.h"

using game::AnalyticsManager;
using game::AnalyticsParameter;

namespace {

TEST(AnalyticsManager, EachGameEventHasItsNameAndParametersInOrder) {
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
    ASSERT_EQ(recorder->Events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder->Events[i].Name, expected[i].first);
        EXPECT_EQ(recorder->Events[i].Parameters, expected[i].second);
    }
    // Booleans stay booleans: a reporter must not see isCleared as 1.
    EXPECT_TRUE(std::holds_alternative<bool>(recorder->Events[1].Parameters[1].Value));
}

TEST(AnalyticsManager, TheDesktopReporterWritesOneLogLinePerEvent) {
    std::vector<std::string> lines;
    int id =
        engine::log::AddListener([&](engine::log::Level, std::string_view who, std::string_view message) {
            if (who == "analytics") lines.emplace_back(message);
        });
    AnalyticsManager::SetReporter(nullptr);
    AnalyticsManager::StageStart(0, false, 0);
    engine::log::RemoveListener(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"STAGE_START stageIdx=0 isCleared=false prevHpPercent=0"}));
}

}  // namespace
