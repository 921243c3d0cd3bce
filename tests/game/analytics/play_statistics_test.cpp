/*
 * Plays a short made-up history through the analytics calls into a temporary journal, then checks
 * the totals gathered from its rows. Gathering joins the journal's events with the stored stage
 * progress, and the play seconds are passed in alongside. The result is checked as a struct, as a
 * text table and as JSON, and once more without events, when the stored part has to stand by
 * itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/event_journal.h"
#include "game/analytics/play_statistics.h"

namespace {

using game::AnalyticsManager;

// The events of a short history of play, as the game reports them, read back from a journal.
std::vector<game::JournalRow> PlayedHistory() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("chainpaw_stats_" + std::to_string(::getpid()) + ".db"))
                                 .string();
    // The name holds only the process id, so rows left by an earlier run with the same id would
    // otherwise be counted too.
    std::filesystem::remove(path);
    std::vector<game::JournalRow> rows;
    {
        auto journal = std::make_shared<game::EventJournal>(path, std::chrono::hours(1));
        engine::Engine e;
        // Needs the engine above to be alive, and has to come before the events, or they would not
        // reach the journal.
        game::UseEventJournal(journal);
        AnalyticsManager::StageStart(0, false, 0);
        AnalyticsManager::StageFail(0);
        AnalyticsManager::StageReplay(0, false);
        AnalyticsManager::UseFever();
        AnalyticsManager::StageClear(0, 40);
        AnalyticsManager::StageStart(1, false, 0);
        AnalyticsManager::UseFever();
        AnalyticsManager::StageClear(1, 90);
        AnalyticsManager::StageStart(1, true, 90);
        AnalyticsManager::StageClear(1, 70);
        // Neither this nor the attribution event below may show up in the statistics: stage -1 has
        // no row there, and the other one comes from a different service.
        AnalyticsManager::StageFail(-1);  // the test stage
        AnalyticsManager::Attribution().TrackEvent("k3v9q2");
        journal->Flush();
        rows = journal->ReadAll();
    }
    // Done after the block, when the engine and the journal have let go of the file; the rows were
    // copied out before.
    std::filesystem::remove(path);
    return rows;
}

TEST(PlayStatistics, CountsEachStagesStartsClearsAndFailuresTheFeversAndTheBestHitPoints) {
    game::StageProgression stored;
    // The best value is the highest from both sources: 55 stored against 40 in the journal gives
    // 55, and 70 stored against 90 and 70 gives 90. The third stage asked for below has no stored
    // entry.
    stored.Stages = {{55, 0, 0, 0, 0}, {70, 0, 0, 0, 0}};  // stage 1's last clear beat its journal ones
    const game::PlayStatistics s = game::GatherPlayStatistics(PlayedHistory(), 3725, stored, 3);
    EXPECT_EQ(s.playSeconds, 3725);
    EXPECT_EQ(s.fevers, 2);
    ASSERT_EQ(s.stages.size(), 3u);
    struct Row {
        int starts, clears, failures, best;
    };
    // The first stage has one start although it was also replayed, so a replay does not count as a
    // start. A best of -1 means never cleared, which the table prints as a dash and the JSON as
    // null.
    const Row expected[] = {{1, 1, 1, 55}, {2, 2, 0, 90}, {0, 0, 0, -1}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.stages[i].starts, expected[i].starts);
        EXPECT_EQ(s.stages[i].clears, expected[i].clears);
        EXPECT_EQ(s.stages[i].failures, expected[i].failures);
        EXPECT_EQ(s.stages[i].bestHpPercent, expected[i].best);
    }

    // 3725 seconds are 3600 + 120 + 5, hence 1 h 2 min 5 s. Stages are indexed from 0 but shown
    // from 1, in the JSON as well.
    EXPECT_EQ(game::FormatPlayStatisticsTable(s),
              "Play time:   1 h 2 min 5 s\n"
              "Fevers used: 2\n\n"
              "Stage  Starts  Clears  Failures  Best HP\n"
              "    1       1       1         1      55%\n"
              "    2       2       2         0      90%\n"
              "    3       0       0         0        -\n");
    const auto j = nlohmann::json::parse(game::FormatPlayStatisticsJson(s));
    EXPECT_EQ(j["playSeconds"], 3725);
    EXPECT_EQ(j["fevers"], 2);
    EXPECT_EQ(j["stages"][1]["stage"], 2);
    EXPECT_EQ(j["stages"][1]["clears"], 2);
    EXPECT_EQ(j["stages"][1]["bestHpPercent"], 90);
    EXPECT_TRUE(j["stages"][2]["bestHpPercent"].is_null());
    EXPECT_FALSE(j.contains("journalProblem"));
}

TEST(PlayStatistics, WithoutTheJournalTheStoredPartIsStillShownAndTheProblemSaid) {
    game::StageProgression stored;
    stored.Stages = {{80, 0, 0, 0, 0}};
    game::PlayStatistics s = game::GatherPlayStatistics({}, 61, stored, 2);
    // Set by hand, since gathering gets only rows and cannot know why there are none.
    s.journalProblem = "the event journal x is damaged";
    const std::string table = game::FormatPlayStatisticsTable(s);
    EXPECT_NE(table.find("Events:      not available (the event journal x is damaged)"), std::string::npos) << table;
    // The counts fall to zero while the best value of 80 survives, as it comes from the stored
    // progress.
    EXPECT_NE(table.find("    1       0       0         0      80%"), std::string::npos) << table;
    const auto j = nlohmann::json::parse(game::FormatPlayStatisticsJson(s));
    EXPECT_EQ(j["journalProblem"], "the event journal x is damaged");
    EXPECT_EQ(j["playSeconds"], 61);
}

}  // namespace
