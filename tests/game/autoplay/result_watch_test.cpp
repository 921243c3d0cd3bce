// The frame of a battle's result, as the built-in player's summary tells it and as a run asked to end
// at the result ends: on the shipped battle scene and data, headless, fixed frames, seeded.
#include "game/autoplay/result_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/json.h"
#include "game/autoplay/battle_summary.h"
#include "tests/game/autoplay/autoplay_run.h"

namespace {

using autoplay_test::AutoplayRun;
using game::AutoplaySkill;

// Throws instead of using ASSERT, which GoogleTest allows only in functions that return void. The
// test then fails with this message and no null pointer is dereferenced.
game::ResultWatch& WatchOf(AutoplayRun& r) {
    game::ResultWatch* w = r.bot->GetObject().GetComponent<game::ResultWatch>();
    if (!w) throw std::runtime_error("the built-in player keeps no result watch");
    return *w;
}

TEST(ResultWatch, TheSummarySaysInWhichFrameTheResultCameAndNothingWhilePlaying) {
    AutoplayRun r(0, 1, AutoplaySkill::Strong);
    int frame = 0;
    // Runs a single frame at a time and keeps its own count, so the summary's number is checked
    // against one taken independently.
    while (!AutoplayRun::Decided() && frame < 60 * 300) {
        r.Frames(1);
        ++frame;
        // Looks only every 600 frames, or 10 seconds. While the battle is open the value must be
        // unset and its key missing from the text altogether.
        if (!AutoplayRun::Decided() && frame % 600 == 0) {
            ASSERT_FALSE(r.bot->Summary().resultFrame) << "frame " << frame;
            ASSERT_EQ(engine::Json::parse(game::BattleSummaryJson(r.bot->Summary())).count("resultFrame"), 0u);
        }
    }
    ASSERT_TRUE(AutoplayRun::Decided()) << "no result after 300 s";
    EXPECT_EQ(r.bot->Summary().resultFrame, frame);
    // Going on must leave the number alone: a result in frame 5000 still reads 5000 after these
    // frames, while the board's own count reads 5120.
    r.Frames(120);
    const game::BattleSummary s = r.bot->Summary();
    EXPECT_EQ(s.resultFrame, frame);
    EXPECT_EQ(s.Board.frames, frame + 120);
    // The closing comma is part of the search, so 500 cannot pass for 5000.
    EXPECT_NE(game::BattleSummaryJson(s).find("\"result\":\"Win\",\"resultFrame\":" + std::to_string(frame) + ","),
              std::string::npos)
        << game::BattleSummaryJson(s);
}

TEST(ResultWatch, AskedToStopItEndsTheRunInTheFrameOfTheResult) {
    // The same battle as above, so the frame is known from a run that went on past it.
    int decidedIn = -1;
    {
        // The inner block ends the first run before the second is built, so the two never exist
        // together.
        AutoplayRun r(0, 1, AutoplaySkill::Careless);
        decidedIn = r.Until(AutoplayRun::Decided, 60 * 300);
    }
    ASSERT_GT(decidedIn, 0);
    AutoplayRun r(0, 1, AutoplaySkill::Careless);
    WatchOf(r).StopRun = true;
    int ran = 0;
    while (!r.e.QuitRequested() && ran < 60 * 300) {
        r.Frames(1);
        ++ran;
    }
    // Equal counts mean the quit request came in the very frame of the result; a request one frame
    // late would give decidedIn + 1.
    EXPECT_EQ(ran, decidedIn);
    EXPECT_TRUE(AutoplayRun::Decided());
    const game::BattleSummary s = r.bot->Summary();
    EXPECT_EQ(s.resultFrame, decidedIn);
    EXPECT_EQ(s.Board.frames, decidedIn);
}

TEST(ResultWatch, ALossCountsAndTheNextBattleForgetsTheLastOnesFrame) {
    AutoplayRun r(0, 3, AutoplaySkill::Casual);
    r.Frames(30);
    // Struck between frames 30 and 31. The watch is asked before another frame runs, so it must
    // already know the result without a further step of its own.
    AutoplayRun::Model().Hurt(100000);
    ASSERT_EQ(AutoplayRun::Model().Result(), game::BattleModel::ResultState::Lose);
    // Decided between frames: the frame last run.
    EXPECT_EQ(WatchOf(r).ResultFrame(), 30);
    r.Frames(10);
    EXPECT_EQ(r.bot->Summary().result, "Lose");
    EXPECT_EQ(r.bot->Summary().resultFrame, 30);
    // The same engine and player go on into a new battle, so the old frame number would still be
    // there if the watch did not clear it.
    r.Start(0);
    r.Frames(2);
    EXPECT_EQ(r.bot->Summary().result, "Playing");
    EXPECT_FALSE(r.bot->Summary().resultFrame);
    EXPECT_FALSE(WatchOf(r).ResultFrame());
}

TEST(ResultWatch, TheSummaryPutsTheResultFrameRightAfterTheResult) {
    game::BattleSummary s;
    s.result = "Lose";
    s.resultFrame = 1234;
    const engine::Json j = engine::Json::parse(game::BattleSummaryJson(s));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    const auto at = std::find(keys.begin(), keys.end(), "result");
    ASSERT_NE(at, keys.end());
    // Makes sure something follows the result before the iterator is moved on and read.
    ASSERT_NE(at + 1, keys.end());
    EXPECT_EQ(*(at + 1), "resultFrame");
    EXPECT_EQ(*(at + 2), "hp");
    EXPECT_EQ(j["resultFrame"], 1234);
}

}  // namespace
