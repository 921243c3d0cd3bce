/*
 * Builds per-stage play figures from journal rows and the saved progression, then prints them as a
 * text table or as JSON. GatherPlayStatistics makes one entry per stage and counts starts, clears,
 * failures and fevers in a single pass; the two formatters only read the result. Stage indexes
 * start at 0 inside and are shown from 1, and a negative best HP stands for no result.
 */
#include "game/analytics/play_statistics.h"

#include <algorithm>

#include "engine/json/json.h"

namespace game {

PlayStatistics GatherPlayStatistics(const std::vector<JournalRow>& rows, int64_t playSeconds,
                                    const StageProgression& progression, int stageCount) {
    PlayStatistics stats;
    stats.playSeconds = playSeconds;
    stats.stages.resize(size_t(std::max(0, stageCount)));
    for (int i = 0; i < stageCount; ++i) stats.stages[size_t(i)].stageIdx = i;
    // The saved progression gives the starting value, and clears in the journal can only raise it:
    // a saved 70 stays 70 after a clear at 55. Stages beyond the shorter of the two lists are left
    // out.
    for (size_t i = 0; i < progression.Stages.size() && i < stats.stages.size(); ++i)
        stats.stages[i].bestHpPercent = progression.Stages[i].HpPercent;

    for (const JournalRow& row : rows) {
        if (row.Service != "analytics") continue;
        if (row.Name == "USE_FEVER") {
            ++stats.fevers;
            continue;
        }
        const bool start = row.Name == "STAGE_START", clear = row.Name == "STAGE_CLEAR",
                   fail = row.Name == "STAGE_FAIL";
        if (!start && !clear && !fail) continue;
        // With exceptions turned off, bad text gives a discarded value that fails is_object below,
        // so one unreadable row is skipped and the rest still count.
        const engine::Json params = engine::Json::parse(row.Parameters, nullptr, false);
        if (!params.is_object() || !params.contains("stageIdx") || !params["stageIdx"].is_number_integer()) continue;
        const int idx = params["stageIdx"].get<int>();
        // Guards the indexing below; rows for stages outside the current count are ignored.
        if (idx < 0 || idx >= stageCount) continue;
        StagePlayStatistics& s = stats.stages[size_t(idx)];
        if (start) ++s.starts;
        if (fail) ++s.failures;
        if (clear) {
            ++s.clears;
            if (params.contains("hpPercent") && params["hpPercent"].is_number_integer())
                s.bestHpPercent = std::max(s.bestHpPercent, params["hpPercent"].get<int>());
        }
    }
    return stats;
}

// 3725 seconds give "1 h 2 min 5 s": 62 whole minutes, less the full hour, leave 2.
static std::string StatsPlayTimeText(int64_t seconds) {
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min " +
           std::to_string(seconds % 60) + " s";
}

// Text already as wide as the column is returned uncut, so a large number shifts its row but keeps
// its digits.
static std::string StatsPadLeft(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string FormatPlayStatisticsTable(const PlayStatistics& stats) {
    std::string out = "Play time:   " + StatsPlayTimeText(stats.playSeconds) + "\n";
    if (!stats.journalProblem.empty()) out += "Events:      not available (" + stats.journalProblem + ")\n";
    out += "Fevers used: " + std::to_string(stats.fevers) + "\n\n";
    out += "Stage  Starts  Clears  Failures  Best HP\n";
    for (const StagePlayStatistics& s : stats.stages) {
        // The widths 5, 8, 8, 10 and 9 match the heading's columns with their leading spaces;
        // change both together.
        out += StatsPadLeft(std::to_string(s.stageIdx + 1), 5) + StatsPadLeft(std::to_string(s.starts), 8) +
               StatsPadLeft(std::to_string(s.clears), 8) + StatsPadLeft(std::to_string(s.failures), 10) +
               StatsPadLeft(s.bestHpPercent < 0 ? "-" : std::to_string(s.bestHpPercent) + "%", 9) + "\n";
    }
    return out;
}

std::string FormatPlayStatisticsJson(const PlayStatistics& stats) {
    engine::Json j;
    j["playSeconds"] = stats.playSeconds;
    j["fevers"] = stats.fevers;
    if (!stats.journalProblem.empty()) j["journalProblem"] = stats.journalProblem;
    j["stages"] = engine::Json::array();
    for (const StagePlayStatistics& s : stats.stages) {
        engine::Json st;
        st["stage"] = s.stageIdx + 1;
        st["starts"] = s.starts;
        st["clears"] = s.clears;
        st["failures"] = s.failures;
        // A stage with no result gets null, where the table shows "-", so readers cannot mistake
        // it for 0 percent.
        st["bestHpPercent"] = s.bestHpPercent < 0 ? engine::Json(nullptr) : engine::Json(s.bestHpPercent);
        j["stages"].push_back(std::move(st));
    }
    return j.dump();
}

}  // namespace game
