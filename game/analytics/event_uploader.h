// Sends the event journal to a collector, when one is configured and the player has agreed ("Share
// usage data"): JSON batches of the oldest committed rows, POSTed over HTTP(S) on a thread of its
// own. A batch leaves the journal only once the collector answered 2xx; any other answer, or none,
// is tried again after a wait that doubles up to a ceiling. Offline play loses nothing (the journal
// keeps the rows, within its bound); with the player's agreement off nothing is sent at all.
//
// Each batch names its rows ("batch": "first-last" ids) so that a collector can tell a batch it has
// already taken, should the process end between its 2xx and the rows' removal.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/analytics/event_journal.h"

namespace game {

struct UploadSettings {
    std::string url;
    std::string source;  // the reporter's id for this game, sent with every batch
    int batchSize = 200;
    std::chrono::milliseconds firstRetryWait{2000};
    std::chrono::milliseconds longestRetryWait{10 * 60 * 1000};
    std::chrono::milliseconds requestTimeout{15000};
    std::chrono::milliseconds idleWait{5000};  // between looks at a journal with nothing to send
};

class EventUploader {
  public:
    // Starts with the player's agreement off.
    EventUploader(std::shared_ptr<EventJournal> journal, UploadSettings settings);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    void SetConsent(bool agreed);
    bool Consent() const { return consent_; }

    int BatchesDelivered() const { return delivered_; }
    int FailedAttempts() const { return failed_; }

    // The body of one batch.
    static std::string BatchJson(const std::vector<JournalRow>& rows, const std::string& source);

  private:
    void Loop();
    // The HTTP status, or 0 when no answer came.
    long Post(const std::string& body);

    std::shared_ptr<EventJournal> journal_;
    UploadSettings settings_;
    std::atomic<bool> consent_{false};
    std::atomic<int> delivered_{0}, failed_{0};
    std::atomic<bool> stopping_{false};  // read by a request in flight, which then gives up
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// The collector's address: CHAINPAW_ANALYTICS_URL when set, else the configured one; empty for none.
std::string CollectorUrl(const std::string& configured);

}  // namespace game
