/*
 * Turns events into rows and moves them from the game's thread to the store in two steps: Append
 * puts them in queue_, and the writer shifts them to writing_ and commits from there. queueMutex_
 * guards the queue, the serials, the flags and the last error; dbMutex_ guards the store; no
 * thread holds both at once. writing_ needs no lock because only the committing thread touches it,
 * and rows whose commit failed wait there for the next try. Two serials count events queued and
 * events dealt with, which is how Flush knows when to return. The journal services at the end
 * translate each call into one Append.
 */
#include "game/analytics/event_journal.h"

#include "engine/core/engine.h"
#include "engine/storage/journal_store.h"
#include "game/analytics/json_text.h"

namespace game {

namespace {

// The store's messages begin "the journal <path>"; the player's log says whose journal it is.
std::string EventJournalMessage(const engine::JournalStoreError& e) {
    const std::string text = e.what();
    // rfind from position 0 is a prefix test. substr(4) drops "the ", so "the journal a.db is
    // damaged" becomes "the event journal a.db is damaged"; other messages pass unchanged.
    return text.rfind("the journal ", 0) == 0 ? "the event " + text.substr(4) : text;
}

double JournalNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Stamps the time at which the event is queued, not committed, so a late commit does not shift it.
// Id stays 0 for a new row.
JournalRow NewRow(std::string_view service, std::string_view name, std::string parametersJson) {
    JournalRow row;
    row.Time = JournalNow();
    row.Service = service;
    row.Name = name;
    row.Parameters = std::move(parametersJson);
    return row;
}

}  // namespace

std::string EventJournal::ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
    std::string out = "{";
    for (const AnalyticsParameter& p : parameters) {
        // Anything longer than the opening brace means a parameter has been written already, so a
        // comma is due. Two parameters give {"stageIdx":3,"isCleared":true}, and an empty list
        // gives {}.
        if (out.size() > 1) out += ',';
        AppendJsonString(out, p.Name);
        out += ':';
        std::visit(
            [&out](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>)
                    out += v ? "true" : "false";
                else if constexpr (std::is_same_v<V, int>)
                    out += std::to_string(v);
                else
                    AppendJsonString(out, v);
            },
            p.Value);
    }
    out += '}';
    return out;
}

EventJournal::EventJournal(const std::string& path, std::chrono::milliseconds commitInterval, int64_t maxRows)
    : path_(path), interval_(commitInterval), maxRows_(maxRows) {
    try {
        store_ = engine::JournalStore::Open(path, "events", {"service", "name", "params"});
    } catch (const engine::JournalStoreError& e) {
        throw EventJournalError(EventJournalMessage(e));
    }
#ifndef __EMSCRIPTEN__
    // Started last, once the store is open, because the loop uses it. If opening throws, no thread
    // exists yet that would need joining.
    writer_ = std::thread([this] { WriterLoop(); });
#endif
}

#ifndef __EMSCRIPTEN__
EventJournal::~EventJournal() {
    {
        std::lock_guard lock(queueMutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The writer makes one more pass over the queue after seeing stop_, so the join also waits for
    // that last commit.
    writer_.join();
}

void EventJournal::Append(std::string_view service, std::string_view name, std::string parametersJson) {
    // The row is built before the lock is taken, to hold the lock briefly. The writer is not
    // woken: it finds the row when its interval ends or a Flush comes.
    JournalRow row = NewRow(service, name, std::move(parametersJson));
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(row));
    ++queuedSerial_;
}

void EventJournal::Flush() {
    std::unique_lock lock(queueMutex_);
    // Only events queued so far are waited for: with queuedSerial_ at 7, the wait ends once
    // committedSerial_ reaches 7, even if an eighth event arrives meanwhile.
    const uint64_t target = queuedSerial_;
    flushAsked_ = true;
    wake_.notify_all();
    committed_.wait(lock, [&] { return committedSerial_ >= target || stop_; });
}
#else
// The browser build has no threads: the game's own thread commits each event as it comes. Events
// are rare (a few a minute) and the file is in memory until the page copies it out, so a commit on
// the frame costs nothing that shows; and a tab closed without warning loses none, where a
// commit interval would lose its last one (the page cannot finish copying while it goes away).
EventJournal::~EventJournal() {
    Flush();
}

void EventJournal::Append(std::string_view service, std::string_view name, std::string parametersJson) {
    JournalRow row = NewRow(service, name, std::move(parametersJson));
    queue_.push_back(std::move(row));
    ++queuedSerial_;
    Flush();
}

void EventJournal::Flush() {
    for (JournalRow& r : queue_) writing_.push_back(std::move(r));
    queue_.clear();
    if (!writing_.empty()) CommitQueued();
    committedSerial_ = queuedSerial_;
}
#endif

void EventJournal::SetCommitListener(std::function<void()> listener) {
    // Takes the store's lock, so the listener is not exchanged in the middle of a commit.
    std::lock_guard db(dbMutex_);
    store_->SetCommitListener(std::move(listener));
}

void EventJournal::WriterLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        wake_.wait_for(lock, interval_, [this] { return stop_ || flushAsked_; });
        // Read under the lock before the commit, so that a stop request seen here still gets its
        // final commit below before the thread leaves.
        const bool stopping = stop_;
        flushAsked_ = false;
        if (!queue_.empty()) {
            // Added behind rows left from a failed commit, which keeps the order of writing.
            for (JournalRow& r : queue_) writing_.push_back(std::move(r));
            queue_.clear();
        }
        // Taken while the lock is still held: events queued during the commit below must not count
        // as committed.
        const uint64_t serial = queuedSerial_;
        if (!writing_.empty()) {
            // Released for the disk work, so that Append on the game's thread does not wait for
            // it.
            lock.unlock();
            CommitQueued();
            lock.lock();
        }
        // Moves on even if the commit failed, so that Flush returns instead of waiting on a broken
        // disk. The rows are then still in writing_, and LastWriteError gives the reason.
        committedSerial_ = serial;
        committed_.notify_all();
        if (stopping) return;
    }
}

void EventJournal::CommitQueued() {
    std::string error;
    {
        std::lock_guard db(dbMutex_);
        try {
            std::vector<engine::JournalStoreRow> rows;
            rows.reserve(writing_.size());
            // Copied, not moved: if the store throws, writing_ must still hold the full rows for
            // the next try.
            for (const JournalRow& r : writing_) rows.push_back({0, r.Time, {r.Service, r.Name, r.Parameters}});
            store_->Append(rows, maxRows_);
            writing_.clear();
        } catch (const engine::JournalStoreError& e) {
            error = EventJournalMessage(e);
            // Kept for the next commit, but never more than the journal itself would hold.
            if (int64_t(writing_.size()) > maxRows_)
                writing_.erase(writing_.begin(), writing_.end() - std::ptrdiff_t(maxRows_));
        }
    }
    // The error is carried out of the block above, so that dbMutex_ is released before queueMutex_
    // is taken.
    if (!error.empty()) {
        std::lock_guard lock(queueMutex_);
        lastError_ = std::move(error);
    }
}

std::string EventJournal::LastWriteError() const {
    std::lock_guard lock(const_cast<std::mutex&>(queueMutex_));
    return lastError_;
}

// Sees only committed rows; call Flush first to include queued ones. It may wait for a commit in
// progress, as both use the store's lock.
std::vector<JournalRow> EventJournal::ReadAfter(int64_t afterId, int limit) const {
    std::lock_guard db(dbMutex_);
    std::vector<engine::JournalStoreRow> stored;
    try {
        stored = store_->ReadAfter(afterId, limit);
    } catch (const engine::JournalStoreError& e) {
        throw EventJournalError(EventJournalMessage(e));
    }
    std::vector<JournalRow> rows;
    rows.reserve(stored.size());
    // The fields come back in the order of the columns named when the store was opened: service,
    // name, params.
    for (engine::JournalStoreRow& r : stored)
        rows.push_back({r.Id, r.Time, std::move(r.Fields[0]), std::move(r.Fields[1]), std::move(r.Fields[2])});
    return rows;
}

std::vector<JournalRow> EventJournal::ReadAll() const {
    return ReadAfter(0, -1);
}

void EventJournal::DeleteUpTo(int64_t lastId) {
    std::lock_guard db(dbMutex_);
    try {
        store_->DeleteUpTo(lastId);
    } catch (const engine::JournalStoreError& e) {
        throw EventJournalError(EventJournalMessage(e));
    }
}

int64_t EventJournal::RowCount() const {
    std::lock_guard db(dbMutex_);
    try {
        return store_->RowCount();
    } catch (const engine::JournalStoreError&) {
        // A failed count gives 0 where the other readers throw, so 0 does not prove that the
        // journal is empty.
        return 0;
    }
}

void JournalAnalyticsReporter::Report(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) {
    journal_->Append("analytics", eventName, EventJournal::ParametersJson(parameters));
}

void JournalAttributionTracker::TrackEvent(const std::string& token) {
    std::string params = "{\"token\":";
    AppendJsonString(params, token);
    params += '}';
    journal_->Append("attribution", "track", std::move(params));
}

void JournalSocialPlatform::Init(std::function<void()> onInitialized, std::function<void(bool)>) {
    initialized_ = true;
    if (onInitialized) onInitialized();
}

void JournalSocialPlatform::ActivateApp() {
    journal_->Append("social", "ACTIVATE_APP", "{}");
}

void JournalSocialPlatform::LogAppEvent(const std::string& name) {
    journal_->Append("social", name, "{}");
}

// The three services share ownership, so the journal lives on after the caller's pointer goes,
// until the last of them is released. The setters act on the current engine.
void UseEventJournal(const std::shared_ptr<EventJournal>& journal) {
    AnalyticsManager::SetReporter(std::make_shared<JournalAnalyticsReporter>(journal));
    AnalyticsManager::SetAttributionTracker(std::make_shared<JournalAttributionTracker>(journal));
    AnalyticsManager::SetSocialPlatform(std::make_shared<JournalSocialPlatform>(journal));
}

}  // namespace game
