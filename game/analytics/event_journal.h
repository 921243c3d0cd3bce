// The desktop's record of what the game tells its outside services: one journal file of its own (beside
// the progress store), one row per event with its time, its service, its name and its parameters as
// a JSON object. Writing an event only queues it; a thread of the journal's own commits the queue
// at most once per commit interval (a second), in one transaction, so the frame never waits on the
// disk and a killed process loses at most the last interval's events: the journal store leaves the
// file with or without the whole last commit, never half of it.
// The browser build has no threads: there each event is committed as it comes, on the game's thread.
//
// The file is bounded: past kMaxRows rows the oldest go first. The built-in player makes about 150
// events an hour (starts, results, fevers, milestones), some 30 KB of file: the bound holds hundreds
// of hours of play unsent, in well under 10 MB.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/analytics/analytics_manager.h"

namespace engine {
class JournalStore;
}

namespace game {

class EventJournalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct JournalRow {
    int64_t Id = 0;
    double Time = 0.0;  // seconds since 1970, UTC
    std::string Service;
    std::string Name;
    std::string Parameters;  // a JSON object
};

class EventJournal {
  public:
    static constexpr int64_t kMaxRows = 100000;
    static constexpr const char* kFileName = "analytics.db";

    // Opens (creating when absent) the journal at path. Throws EventJournalError naming the file when
    // it cannot be opened or is damaged; a damaged file is left as it is.
    explicit EventJournal(const std::string& path,
                          std::chrono::milliseconds commitInterval = std::chrono::seconds(1),
                          int64_t maxRows = kMaxRows);
    // Commits what is still queued.
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // Queues one event; never touches the disk.
    void Append(std::string_view service, std::string_view name, std::string parametersJson);
    // Commits the queue now and waits for it (for tests and for the app going to the background).
    void Flush();

    // Reading, for the player's statistics and the upload. Rows in order of writing.
    std::vector<JournalRow> ReadAll() const;
    std::vector<JournalRow> ReadAfter(int64_t afterId, int limit) const;
    void DeleteUpTo(int64_t lastId);
    int64_t RowCount() const;
    const std::string& Path() const { return path_; }
    // Called after each commit of events to the file (on the committing thread), as the journal
    // store's listener; the browser copies the file to lasting storage then.
    void SetCommitListener(std::function<void()> listener);
    // Errors the writer met (the disk full, the file gone), the last one; empty when none.
    std::string LastWriteError() const;

    // The parameters as a JSON object, in their order.
    static std::string ParametersJson(const std::vector<AnalyticsParameter>& parameters);

  private:
    void WriterLoop();
    void CommitQueued();

    std::string path_;
    std::unique_ptr<engine::JournalStore> store_;
    std::chrono::milliseconds interval_;
    int64_t maxRows_;

    mutable std::mutex dbMutex_;  // the store, between the writer and the readers
    std::mutex queueMutex_;
    std::condition_variable wake_;
    std::condition_variable committed_;
    std::vector<JournalRow> queue_;
    std::vector<JournalRow> writing_;
    uint64_t queuedSerial_ = 0, committedSerial_ = 0;
    bool flushAsked_ = false;
    bool stop_ = false;
    std::string lastError_;
    std::thread writer_;
};

// The three services, as the desktop has them: everything they are told goes to the journal.
class JournalAnalyticsReporter final : public AnalyticsReporter {
  public:
    explicit JournalAnalyticsReporter(std::shared_ptr<EventJournal> journal) : journal_(std::move(journal)) {}
    void Report(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override;

  private:
    std::shared_ptr<EventJournal> journal_;
};

class JournalAttributionTracker final : public AttributionTracker {
  public:
    explicit JournalAttributionTracker(std::shared_ptr<EventJournal> journal) : journal_(std::move(journal)) {}
    void TrackEvent(const std::string& token) override;

  private:
    std::shared_ptr<EventJournal> journal_;
};

// Starts at once, like the desktop one, and records its activation and app events.
class JournalSocialPlatform final : public SocialPlatformSdk {
  public:
    explicit JournalSocialPlatform(std::shared_ptr<EventJournal> journal) : journal_(std::move(journal)) {}
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name) override;

  private:
    std::shared_ptr<EventJournal> journal_;
    bool initialized_ = false;
};

// Installs the three journal services for the current engine.
void UseEventJournal(const std::shared_ptr<EventJournal>& journal);

}  // namespace game
