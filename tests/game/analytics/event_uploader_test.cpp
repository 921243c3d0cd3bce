/*
 * Runs the event uploader against a small HTTP server on this machine whose answers are scripted.
 * Events are written to a journal, and once consent is given the uploader sends them in batches;
 * the rows of a batch are expected to leave the journal after a 2xx answer. The uploader works in
 * the background, so the tests poll the row count or the failure counter before they look at the
 * requests the server kept.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/analytics/event_journal.h"
#include "game/analytics/event_uploader.h"
#include "support/loopback_http_server.h"

namespace fs = std::filesystem;
using game::EventJournal;
using game::EventUploader;

namespace {

using LoopbackCollector = test_support::LoopbackHttpServer;

// Owns a journal in a directory of its own and fills it with numbered events. The uploader shares
// the journal, so declare it after this object: it is then destroyed first and does not hold the
// file open while the directory is removed.
class UploadJournal {
  public:
    UploadJournal() {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("chainpaw_upload_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        journal = std::make_shared<EventJournal>((dir_ / EventJournal::kFileName).string(), std::chrono::hours(1));
    }
    ~UploadJournal() {
        // Drops this reference before the directory goes, so that the journal can close while its
        // file still exists.
        journal.reset();
        fs::remove_all(dir_);
    }
    void Write(int count) {
        // The numbering runs on between calls: Write(6) and then Write(3) give E0 to E8, with no
        // name used twice.
        for (int i = 0; i < count; ++i) journal->Append("analytics", "E" + std::to_string(written_++), "{}");
        journal->Flush();
    }
    std::shared_ptr<EventJournal> journal;

  private:
    fs::path dir_;
    int written_ = 0;
};

game::UploadSettings QuickSettings(const std::string& url) {
    game::UploadSettings s;
    s.url = url;
    s.source = "chainpaw-test";
    // Ten events therefore travel as batches of 4, 4 and 2.
    s.batchSize = 4;
    s.firstRetryWait = std::chrono::milliseconds(20);
    s.longestRetryWait = std::chrono::milliseconds(80);
    s.requestTimeout = std::chrono::milliseconds(300);
    s.idleWait = std::chrono::milliseconds(20);
    return s;
}

// Checks the condition before the deadline, so one that already holds returns true at once. On a
// timeout it returns false and leaves it to the caller to fail the test.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<std::string> EventNames(const std::string& body) {
    std::vector<std::string> names;
    const nlohmann::json batch = nlohmann::json::parse(body);
    for (const auto& e : batch["events"]) names.push_back(e["name"]);
    return names;
}

// Whatever the collector answers, every event arrives in exactly one batch it took with a 2xx; a
// batch it refused or never answered is sent again, and the journal is left empty.
TEST(EventUploader, RetriesUntilTakenAndNeverSendsATakenBatchAgain) {
    struct Case {
        const char* what;
        // One answer for each request in turn, with 0 for no answer. In the second case the first
        // batch uses up 500, 500, 200 and the second 503, 200; the third batch comes after the
        // script has ended and must still be taken.
        std::vector<int> script;
    };
    const std::vector<Case> cases = {
        {"taken at once", {200, 200, 200}},
        {"refused, then taken", {500, 500, 200, 503, 200}},
        {"no answer, then taken", {0, 200, 0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackCollector collector(c.script);
        UploadJournal j;
        j.Write(10);
        {
            // The block ends the uploader before the requests are examined, so none can be added
            // meanwhile.
            EventUploader uploader(j.journal, QuickSettings(collector.Url()));
            uploader.SetConsent(true);
            ASSERT_TRUE(WaitFor([&] { return j.journal->RowCount() == 0; }));
        }
        // A multiset keeps duplicates, so an event taken twice would raise the size above ten; the
        // order check then shows that none is missing.
        std::multiset<std::string> taken;
        std::vector<std::string> order;
        for (const auto& r : collector.Requests()) {
            if (r.answer < 200 || r.answer >= 300) continue;
            for (const std::string& n : EventNames(r.body)) {
                taken.insert(n);
                order.push_back(n);
            }
        }
        ASSERT_EQ(taken.size(), 10u);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(order[size_t(i)], "E" + std::to_string(i));
        // A refused or unanswered batch comes again whole.
        const auto requests = collector.Requests();
        // Written as i + 1 < size so that the last request, which has no successor, is left out.
        for (size_t i = 0; i + 1 < requests.size(); ++i) {
            if (requests[i].answer < 200 || requests[i].answer >= 300) {
                EXPECT_EQ(EventNames(requests[i + 1].body), EventNames(requests[i].body));
            }
        }
        const auto first = nlohmann::json::parse(requests.front().body);
        EXPECT_EQ(first["source"], "chainpaw-test");
        // The batch is named after its first and last event, here the first four rows of a new
        // journal.
        EXPECT_EQ(first["batch"], "1-4");
    }
}

TEST(EventUploader, WithoutTheAgreementNothingLeavesAndTheJournalKeepsEverything) {
    LoopbackCollector collector({});
    UploadJournal j;
    j.Write(6);
    EventUploader uploader(j.journal, QuickSettings(collector.Url()));
    // Ten times the idle wait of 20 ms, which gives the uploader several chances to send something
    // it should not.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(collector.Requests().empty());
    EXPECT_EQ(j.journal->RowCount(), 6);
    uploader.SetConsent(true);
    ASSERT_TRUE(WaitFor([&] { return j.journal->RowCount() == 0; }));
    uploader.SetConsent(false);
    // Leaves time for a request already under way to end before the count is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const size_t before = collector.Requests().size();
    j.Write(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(collector.Requests().size(), before);
    EXPECT_EQ(j.journal->RowCount(), 3);
}

TEST(EventUploader, OfflineTheEventsWaitInTheJournal) {
    // A port nothing listens on: the collector closed after taking its address.
    std::string url;
    {
        LoopbackCollector gone({});
        url = gone.Url();
    }
    UploadJournal j;
    j.Write(5);
    EventUploader uploader(j.journal, QuickSettings(url));
    uploader.SetConsent(true);
    // Three failures show that the uploader keeps trying; the waits between attempts are at most
    // 80 ms here, so this comes quickly.
    ASSERT_TRUE(WaitFor([&] { return uploader.FailedAttempts() >= 3; }));
    EXPECT_EQ(j.journal->RowCount(), 5);
    EXPECT_EQ(uploader.BatchesDelivered(), 0);
}

}  // namespace
