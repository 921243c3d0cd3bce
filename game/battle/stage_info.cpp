/*
 * Joins the stage table with the stored clear records by index.
 */
#include "game/battle/stage_info.h"

namespace game {

std::vector<StageInfo> CreateStageInfoList(const StageTable& table, const StageProgression& progression) {
    const int n = int(progression.Stages.size());
    std::vector<StageInfo> list;
    list.reserve(table.Stages.size());
    for (int i = 0; i < int(table.Stages.size()); ++i) {
        StageInfo info;
        info.stageIdx = i;
        info.stageData = &table.Stages[size_t(i)];
        // With five stages and three records, 0 to 2 are cleared, 3 is live and playable, and 4 is
        // neither; ClearInfo keeps its defaults from 3 on.
        if (i < n) info.ClearInfo = progression.Stages[size_t(i)];
        info.isCleared = i < n;
        info.isLive = i == n;
        info.isPlayable = i <= n;
        list.push_back(info);
    }
    return list;
}

}  // namespace game
