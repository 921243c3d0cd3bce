// The win panel tells the player when the clear could not be stored, and the rest of the run goes
// on with what the disk holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stages/storage.h"
#include "game/support/unwritable_store.h"
#include "game/ui/ui_result_buttons.h"
#include "game/ui/ui_result_win.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudScene;
using test_support::ErrorLog;

constexpr const char* kUnsavedMessage = "Progress could not be saved";

// The panel's notice, or "" while it is hidden.
std::string UnsavedNotice(HudScene& h) {
    const engine::ui::Label* label = h.hud.resultWin->progressNotSavedText.Get();
    if (!label) return "(no notice on the panel)";
    return label->GetObject().ActiveInHierarchy() ? label->text : "";
}

// The HpPercent of each stored record.
std::vector<int> StoredPercents() {
    std::vector<int> out;
    for (const game::StageClearInfo& r : game::Storage::GetStageProgression().Stages) out.push_back(r.HpPercent);
    return out;
}

TEST(WinPanelUnsavedProgress, TheNoticeShowsExactlyWhenTheClearWasNotStored) {
    struct Case {
        const char* name;
        int stageIdx;
        int clearedBefore;  // records stored before the battle, each at 50%
        bool writesRefused;
        std::string notice;
        bool errorLogged;
        std::vector<int> storedAfter;  // the battle ends at full hit points
    };
    const Case cases[] = {
        {"stored", 0, 0, false, "", false, {100}},
        {"refused", 0, 0, true, kUnsavedMessage, true, {}},
        {"refused on a later stage", 3, 3, true, kUnsavedMessage, true, {50, 50, 50}},
        {"a better replay of a cleared stage, refused", 0, 2, true, kUnsavedMessage, true, {50, 50}},
        {"a better replay of a cleared stage, stored", 0, 2, false, "", false, {100, 50}},
        {"the test stage stores nothing", -1, 0, true, "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::UnwritableStore store;
        HudScene h(c.stageIdx);
        game::Storage::Use(store.Get());
        for (int i = 0; i < c.clearedBefore; ++i) game::Storage::StageClear(i, {50, 0, 0, 0, 0});
        game::Storage::GetStageProgression();  // read while the file can still be read
        h.Run(1);
        if (c.writesRefused) store.BlockWrites();
        ErrorLog errors;
        h.s.CallInFrame([&] { h.Model().Win(); });
        ASSERT_GT(h.s.RunUntil([&] { return h.s.core.winPanel->ActiveSelf(); }, 200), 0);
        EXPECT_EQ(UnsavedNotice(h), c.notice);
        EXPECT_EQ(errors.Contains("was not stored"), c.errorLogged);
        // The win itself stands: the stars and buttons come as always.
        h.RunSeconds(4.0f);
        EXPECT_EQ(h.hud.resultWin->HpPercent(), 100);
        EXPECT_TRUE(h.s.core.replayWin->ActiveSelf());
        EXPECT_EQ(UnsavedNotice(h), c.notice);
        EXPECT_EQ(StoredPercents(), c.storedAfter);
        store.AllowWrites();
        EXPECT_EQ(StoredPercents(), c.storedAfter);
        game::Storage::Use(store.Get());  // as the next run of the game reads the file
        EXPECT_EQ(StoredPercents(), c.storedAfter);
    }
}

TEST(WinPanelUnsavedProgress, AReplayAfterARefusedFirstClearPlaysTheStageAsNotCleared) {
    test_support::UnwritableStore store;
    HudScene h(0);
    game::Storage::Use(store.Get());
    EXPECT_TRUE(game::Storage::GetStageProgression().Stages.empty());
    h.Run(1);
    store.BlockWrites();
    h.s.CallInFrame([&] { h.Model().Win(); });
    ASSERT_GT(h.s.RunUntil([&] { return h.s.core.replayWin->ActiveSelf(); }, 60 * 8), 0);
    h.Tap(h.hud.winButtons->replayButton->GetObject());
    EXPECT_EQ(h.s.builds, 2);
    ASSERT_EQ(h.s.analytics->Count("STAGE_REPLAY"), 1);
    const auto& replay = h.s.analytics->Events.back();
    EXPECT_EQ(replay.Name, "STAGE_REPLAY");
    EXPECT_EQ(replay.Parameters,
              (std::vector<game::AnalyticsParameter>{{"stageIdx", 0}, {"isCleared", false}}));
    // The new battle's panel starts hidden, and once the store takes writes again its win is
    // stored and shows no notice.
    EXPECT_FALSE(h.s.core.winPanel->ActiveSelf());
    store.AllowWrites();
    h.Run(1);
    h.s.CallInFrame([&] { h.Model().Win(); });
    ASSERT_GT(h.s.RunUntil([&] { return h.s.core.winPanel->ActiveSelf(); }, 200), 0);
    EXPECT_EQ(UnsavedNotice(h), "");
    EXPECT_EQ(StoredPercents(), std::vector<int>{100});
}

}  // namespace
