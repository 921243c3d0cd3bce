// The player's own look at their play (chainpaw --stats): gathered from the event journal and the
// stored progress, shown as a table or as one JSON object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/analytics/event_journal.h"
#include "game/common/stage_progression.h"

namespace game {

struct StagePlayStatistics {
    int stageIdx = 0;
    int starts = 0;
    int clears = 0;
    int failures = 0;
    int bestHpPercent = -1;  // -1: never cleared
};

struct PlayStatistics {
    int64_t playSeconds = 0;
    int fevers = 0;
    std::vector<StagePlayStatistics> stages;  // one per stage of the table, in order
    // Why the journal's part is missing (no journal yet, a damaged one); empty when it was read.
    std::string journalProblem;
};

// stageCount is the number of stages of the table; events of other stages (the test stage) are not
// counted per stage. Rows whose parameters are not the events' own are passed over.
PlayStatistics GatherPlayStatistics(const std::vector<JournalRow>& rows, int64_t playSeconds,
                                    const StageProgression& progression, int stageCount);

std::string FormatPlayStatisticsTable(const PlayStatistics& stats);
std::string FormatPlayStatisticsJson(const PlayStatistics& stats);

}  // namespace game
