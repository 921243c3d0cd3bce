// A clear that the store refuses to commit: the progress the run goes on with (replay, the lobby's
// stage list, the win stars) must stay what the disk holds.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

#include "engine/storage/kv_store.h"
#include "game/battle/stage_info.h"
#include "game/stages/storage.h"
#include "game/support/battle_test_support.h"
#include "game/support/unwritable_store.h"

namespace {

using game::StageClearInfo;
using game::Storage;

constexpr const char* kProgressKey = "stage_progression_v1";

std::vector<bool> ClearedFlags(const game::StageTable& table) {
    std::vector<bool> out;
    for (const game::StageInfo& info : game::CreateStageInfoList(table, Storage::GetStageProgression()))
        out.push_back(info.isCleared);
    return out;
}

TEST(UnsavedClear, ARefusedWriteLeavesTheCachedProgressAsTheDiskHasIt) {
    struct Case {
        const char* name;
        std::vector<StageClearInfo> before;
        int idx;
        StageClearInfo clear;
        std::vector<StageClearInfo> after;  // once the store takes writes again
    };
    const Case cases[] = {
        {"a first clear of the live stage", {}, 0, {80, 1, 0, 2, 0}, {{80, 1, 0, 2, 0}}},
        {"the next live stage", {{70, 0, 0, 0, 0}}, 1, {90, 0, 1, 0, 0}, {{70, 0, 0, 0, 0}, {90, 0, 1, 0, 0}}},
        {"a better clear of a stage cleared before", {{40, 1, 1, 1, 1}}, 0, {95, 2, 0, 0, 0}, {{95, 2, 0, 0, 0}}},
    };
    const game::StageTable table = test_support::MakeTestData().StageTable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::UnwritableStore store;
        engine::Engine run;
        Storage::Use(store.Get());
        for (size_t i = 0; i < c.before.size(); ++i) Storage::StageClear(int(i), c.before[i]);
        const std::string storedBefore = store.Get()->GetString(kProgressKey, "(absent)");
        const std::vector<bool> clearedBefore = ClearedFlags(table);
        const StageClearInfo* held = c.before.empty() ? nullptr : Storage::GetStageProgression().Stages.data();

        EXPECT_FALSE(Storage::SaveFailed());
        store.BlockWrites();
        EXPECT_THROW(Storage::StageClear(c.idx, c.clear), engine::KvStoreError);
        EXPECT_TRUE(Storage::SaveFailed()) << "the run's exit code says so";
        EXPECT_EQ(Storage::GetStageProgression().Stages, c.before);
        EXPECT_EQ(ClearedFlags(table), clearedBefore);
        // Callers that held a record before still hold it, with the stored values.
        if (held) {
            EXPECT_EQ(Storage::GetStageProgression().Stages.data(), held);
            if (Storage::GetStageProgression().Stages.data() == held) {
                EXPECT_EQ(*held, c.before[0]);
            }
        }

        store.AllowWrites();
        EXPECT_EQ(store.StoredText(kProgressKey), storedBefore);
        // The refusal is not remembered: the same clear is stored once the store takes it.
        Storage::StageClear(c.idx, c.clear);
        EXPECT_EQ(Storage::GetStageProgression().Stages, c.after);
        Storage::Use(store.Get());  // a new run reads what this one holds
        EXPECT_EQ(Storage::GetStageProgression().Stages, c.after);
    }
}

TEST(UnsavedClear, TheCallerHoldingTheProgressSeesNoChangeFromARefusedWrite) {
    test_support::UnwritableStore store;
    engine::Engine run;
    Storage::Use(store.Get());
    Storage::StageClear(0, {60, 0, 0, 0, 0});
    const game::StageProgression& shared = Storage::GetStageProgression();
    store.BlockWrites();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_THROW(Storage::StageClear(1, {100, 1, 1, 1, 1}), engine::KvStoreError);
        EXPECT_THROW(Storage::StageClear(0, {100, 1, 1, 1, 1}), engine::KvStoreError);
    }
    EXPECT_EQ(&Storage::GetStageProgression(), &shared);
    EXPECT_EQ(shared.Stages, (std::vector<StageClearInfo>{{60, 0, 0, 0, 0}}));
    store.AllowWrites();
}

}  // namespace
