/*
 * Checks how a stage table and a list of stored progress records are merged into one entry per
 * table row: a row with a record is cleared, the first row without one is live, and the rows after
 * that cannot be played.
 */
#include <gtest/gtest.h>

#include "game/battle/stage_info.h"

namespace {

TEST(StageInfoList, StoredRecordsAreReadAsAPrefixOfTheTable) {
    game::StageTable table;
    table.Stages.resize(10);
    game::StageProgression progress;
    progress.Stages = {{80, 1, 0, 2, 0}, {100, 0, 0, 0, 0}, {45, 3, 1, 0, 0}};
    const auto list = game::CreateStageInfoList(table, progress);
    ASSERT_EQ(list.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const auto& info = list[size_t(i)];
        EXPECT_EQ(info.stageIdx, i);
        // Compares addresses, not contents: the entry points into the table, so the table has to
        // outlive the list.
        EXPECT_EQ(info.stageData, &table.Stages[size_t(i)]);
        EXPECT_EQ(info.isCleared, i < 3);
        EXPECT_EQ(info.isLive, i == 3);
        EXPECT_EQ(info.isPlayable, i <= 3);
        EXPECT_EQ(info.ClearInfo, i < 3 ? progress.Stages[size_t(i)] : game::StageClearInfo{});
    }
}

TEST(StageInfoList, EdgesOfTheProgress) {
    struct Case {
        int stored;
        int live;  // -1: no stage is live
    };
    game::StageTable table;
    table.Stages.resize(4);
    // Six records for four stages act like four: the surplus is ignored and no stage is live.
    for (Case c : {Case{0, 0}, Case{3, 3}, Case{4, -1}, Case{6, -1}}) {
        game::StageProgression progress;
        progress.Stages.resize(size_t(c.stored));
        const auto list = game::CreateStageInfoList(table, progress);
        ASSERT_EQ(list.size(), 4u);
        int live = -1;
        for (const auto& info : list)
            if (info.isLive) live = info.stageIdx;
        EXPECT_EQ(live, c.live) << c.stored;
        EXPECT_TRUE(list[0].isPlayable);
    }
}

}  // namespace
