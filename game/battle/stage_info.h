// One stage as the lobby and the result panel see it. With n stored clear records, stage i is
// cleared when i < n, live (the next to clear) when i = n, and playable when i <= n.
#pragma once

#include <vector>

#include "game/common/stage_clear_info.h"
#include "game/common/stage_progression.h"
#include "game/common/stage_table.h"

namespace game {

struct StageInfo {
    int stageIdx = 0;
    const StageData* stageData = nullptr;  // the table's record
    bool isPlayable = false;
    bool isLive = false;
    bool isCleared = false;
    StageClearInfo ClearInfo;  // all zero when not cleared
};

// One entry per stage of the table, in order, read against the stored progress as a prefix.
std::vector<StageInfo> CreateStageInfoList(const StageTable& table, const StageProgression& progression);

}  // namespace game
