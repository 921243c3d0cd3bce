/*
 * Exercises the on-disk event journal: Append queues rows, and Flush, the interval or closing the
 * journal commits them, after which ReadAll gives them back in order. Where commits must fall at
 * known points, the interval is set too long to elapse. The harsher cases open a file of garbage
 * and kill a process in the middle of writing. The last case goes through the analytics calls and
 * shows three services sharing one journal.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/analytics_startup.h"
#include "game/analytics/event_journal.h"
#include "game/support/shipped_battle_data.h"

namespace fs = std::filesystem;
using game::EventJournal;

namespace {

// Gives a test an empty directory for its journal and deletes it afterwards. The process id keeps
// test processes running side by side apart, and the serial number keeps instances within one
// process apart. Declare it before the journal: locals are destroyed in reverse order, so the
// journal is then closed before its directory is removed.
class JournalDir {
  public:
    JournalDir() {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("chainpaw_journal_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // Process ids are reused, so a run that died early may have left a directory of the same
        // name with old rows in it.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~JournalDir() { fs::remove_all(dir_); }
    std::string File() const { return (dir_ / EventJournal::kFileName).string(); }

  private:
    fs::path dir_;
};

// Far longer than a test runs, so only Flush or closing the journal commits anything.
constexpr auto kNeverByItself = std::chrono::hours(1);

TEST(EventJournal, EventsWaitInTheQueueAndAreCommittedInOrderWithServiceNameAndParameters) {
    JournalDir dir;
    EventJournal journal(dir.File(), kNeverByItself);
    journal.Append("analytics", "STAGE_CLEAR", EventJournal::ParametersJson({{"stageIdx", 2}, {"hpPercent", 64}}));
    journal.Append("attribution", "track", R"({"token":"k3v9q2"})");
    // The quotes and the line break in the note have to come back escaped; in the raw string
    // expected below, \n is two characters and not a line break.
    journal.Append("analytics", "STAGE_START",
                   EventJournal::ParametersJson({{"stageIdx", 0}, {"isCleared", false}, {"note", "a \"b\"\n"}}));
    EXPECT_EQ(journal.RowCount(), 0);  // nothing touches the disk on the caller's time
    journal.Flush();
    const auto rows = journal.ReadAll();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Service, "analytics");
    EXPECT_EQ(rows[0].Name, "STAGE_CLEAR");
    EXPECT_EQ(rows[0].Parameters, R"({"stageIdx":2,"hpPercent":64})");
    EXPECT_EQ(rows[1].Service, "attribution");
    EXPECT_EQ(rows[2].Parameters, R"({"stageIdx":0,"isCleared":false,"note":"a \"b\"\n"})");
    EXPECT_LT(rows[0].Id, rows[1].Id);
    const double now = double(std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count());
    EXPECT_NEAR(rows[0].Time, now, 60.0);
}

TEST(EventJournal, TheQueueIsCommittedByItselfWithinTheIntervalAndOnClosing) {
    JournalDir dir;
    {
        EventJournal journal(dir.File(), std::chrono::milliseconds(50));
        journal.Append("analytics", "USE_FEVER", "{}");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls instead of sleeping once for 50 ms, so a slow machine gets up to five seconds
        // while a normal run goes on as soon as the row is there.
        while (journal.RowCount() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(journal.RowCount(), 1);
    }
    {
        EventJournal journal(dir.File(), kNeverByItself);
        EXPECT_EQ(journal.RowCount(), 1);
        // No Flush follows, and the interval is an hour, so the destructor at the end of this
        // block is what has to commit the row.
        journal.Append("analytics", "STAGE_FAIL", R"({"stageIdx":1})");
    }
    EventJournal reopened(dir.File(), kNeverByItself);
    ASSERT_EQ(reopened.RowCount(), 2);
    EXPECT_EQ(reopened.ReadAll()[1].Name, "STAGE_FAIL");
}

TEST(EventJournal, PastItsBoundTheOldestRowsGoFirst) {
    JournalDir dir;
    EventJournal journal(dir.File(), kNeverByItself, 50);
    for (int i = 0; i < 120; ++i) {
        journal.Append("analytics", "E" + std::to_string(i), "{}");
        // Commits after events 29, 59, 89 and 119, so the bound of 50 is passed over several
        // commits and not in a single one. Of 120 events the newest 50 are E70 to E119.
        if (i % 30 == 29) journal.Flush();
    }
    journal.Flush();
    const auto rows = journal.ReadAll();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front().Name, "E70");
    EXPECT_EQ(rows.back().Name, "E119");
}

TEST(EventJournal, ADamagedFileIsRefusedAndLeftAsItIs) {
    JournalDir dir;
    const std::string garbage(4096, 'x');
    // The stream is a temporary that closes at the end of this statement, so the garbage is on
    // disk before the journal opens the file.
    std::ofstream(dir.File(), std::ios::binary) << garbage;
    try {
        EventJournal journal(dir.File(), kNeverByItself);
        ADD_FAILURE() << "a damaged journal was opened";
    } catch (const game::EventJournalError& e) {
        // The message must name the file, so that whoever reads the error knows which journal is
        // damaged.
        EXPECT_NE(std::string(e.what()).find(dir.File()), std::string::npos) << e.what();
    }
    std::ifstream in(dir.File(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

// A process writing as fast as it can is killed at moments that fall in and between commits: the
// journal opens, passes its check, and holds an unbroken run of the first events, never a gap or
// a half commit.
TEST(EventJournal, AProcessKilledWhileWritingLeavesASoundJournal) {
    for (int killAfterMs : {15, 40, 75, 120, 200}) {
        SCOPED_TRACE(killAfterMs);
        JournalDir dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must never get back into the test framework, or it would run the remaining
            // tests a second time. The loop has no end, and an exception leads to _exit, which the
            // parent sees as a normal exit and not as a signal.
            try {
                // Opened after the fork, so the journal belongs wholly to the process that gets
                // killed. The 2 ms interval makes commits frequent enough for a kill to fall close
                // to one.
                EventJournal journal(dir.File(), std::chrono::milliseconds(2));
                for (int i = 0;; ++i) {
                    journal.Append("analytics", "SEQ", "{\"seq\":" + std::to_string(i) + "}");
                    if (i % 64 == 0) std::this_thread::yield();
                }
            } catch (...) {
            }
            ::_exit(3);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        ::kill(child, SIGKILL);
        // Waiting until the child is really gone matters, as the parent opens the same file next.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;

        EventJournal journal(dir.File(), kNeverByItself);
        const auto rows = journal.ReadAll();
        // A writer flat out can outrun the bound, whose oldest rows then go first: the run may
        // start later, but only when the journal is full, and it never has a gap.
        size_t first = 0;
        int64_t firstId = 1;
        if (!rows.empty() && int64_t(rows.size()) >= EventJournal::kMaxRows) {
            const std::string& p = rows.front().Parameters;
            // Takes the number after the colon: for {"seq":500} the rest is "500}", and stoll
            // stops at the brace and gives 500. The rows after it must then count on from 500,
            // with ids that count on from this row's id.
            first = size_t(std::stoll(p.substr(p.find(':') + 1)));
            firstId = rows.front().Id;
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].Parameters, "{\"seq\":" + std::to_string(first + i) + "}") << "row " << i;
            ASSERT_EQ(rows[i].Id, firstId + int64_t(i));
        }
        // With the shorter delays the child may be killed before its first commit, so an empty
        // journal is accepted there.
        if (killAfterMs >= 120) {
            EXPECT_GT(rows.size(), 0u);
        }
    }
}

TEST(EventJournal, TheDesktopServicesWriteEverythingTheyAreToldToTheJournal) {
    JournalDir dir;
    auto journal = std::make_shared<EventJournal>(dir.File(), kNeverByItself);
    auto store = engine::KvStore::OpenInMemory();
    {
        engine::Engine e;
        // Comes before StartAnalytics, because starting already reports the app's activation,
        // which is expected as the first of the four rows.
        game::UseEventJournal(journal);
        game::StartAnalytics(e, test_support::ShippedBattleSceneData().Game.Analytics, store.get());
        game::AnalyticsManager::StageClear(2, 64);
        game::AnalyticsManager::Attribution().TrackEvent("k3v9q2");
        game::AnalyticsManager::SocialPlatform().LogAppEvent("SESSION_TIME_2_MIN");
    }
    // The journal is held by the test as well as handed to the game, so it is still open after the
    // engine has gone.
    journal->Flush();
    const auto rows = journal->ReadAll();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Service + " " + rows[0].Name, "social ACTIVATE_APP");
    EXPECT_EQ(rows[1].Service + " " + rows[1].Name + " " + rows[1].Parameters,
              R"(analytics STAGE_CLEAR {"stageIdx":2,"hpPercent":64})");
    EXPECT_EQ(rows[2].Service + " " + rows[2].Parameters, R"(attribution {"token":"k3v9q2"})");
    EXPECT_EQ(rows[3].Service + " " + rows[3].Name, "social SESSION_TIME_2_MIN");
}

}  // namespace
