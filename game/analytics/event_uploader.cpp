/*
 * Runs one thread that reads the oldest journal rows, posts them as a JSON batch and deletes them
 * after a 2xx answer. The loop sleeps in one of three ways: until there is consent and an address,
 * for the idle time when the journal is empty, or for a growing time after a failure. mutex_ is
 * held for decisions and waits but released for journal and network work, so SetConsent does not
 * wait for a request.
 */
#include "game/analytics/event_uploader.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/net/http_post.h"
#include "game/analytics/json_text.h"

namespace game {

std::string CollectorUrl(const std::string& configured) {
    // A variable that is set but empty counts as unset, so it does not turn off a configured
    // address.
    if (const char* env = std::getenv("CHAINPAW_ANALYTICS_URL"); env && *env) return env;
    return configured;
}

std::string EventUploader::BatchJson(const std::vector<JournalRow>& rows, const std::string& source) {
    std::string out = "{\"batch\":\"";
    // Rows with ids 5 to 12 give "5-12"; no rows leave the batch name empty.
    if (!rows.empty()) out += std::to_string(rows.front().Id) + "-" + std::to_string(rows.back().Id);
    out += "\",\"source\":";
    AppendJsonString(out, source);
    out += ",\"events\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const JournalRow& r = rows[i];
        if (i) out += ',';
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", r.Time);
        out += "{\"id\":" + std::to_string(r.Id) + ",\"time\":" + time + ",\"service\":";
        AppendJsonString(out, r.Service);
        out += ",\"name\":";
        AppendJsonString(out, r.Name);
        // Stored as JSON by the journal itself.
        out += ",\"params\":" + (r.Parameters.empty() ? std::string("{}") : r.Parameters) + "}";
    }
    out += "]}";
    return out;
}

EventUploader::EventUploader(std::shared_ptr<EventJournal> journal, UploadSettings settings)
    : journal_(std::move(journal)), settings_(std::move(settings)) {
    thread_ = std::thread([this] { Loop(); });
}

EventUploader::~EventUploader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopping_ = true;
    wake_.notify_all();
    thread_.join();
}

void EventUploader::SetConsent(bool agreed) {
    {
        // Changed under the mutex although it is atomic: otherwise the change could fall between
        // the loop's test and its sleep, and the wake-up would be missed.
        std::lock_guard lock(mutex_);
        consent_ = agreed;
    }
    wake_.notify_all();
}

long EventUploader::Post(const std::string& body) {
    // Leaving the game must not wait for a collector that does not answer.
    return engine::HttpPost(settings_.url, body, "application/json", settings_.requestTimeout, &stopping_).status;
}

void EventUploader::Loop() {
    auto wait = settings_.firstRetryWait;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (!consent_ || settings_.url.empty()) {
            // The address does not change after construction, so with an empty one the thread
            // sleeps here until the destructor.
            wake_.wait(lock, [this] { return stop_ || (consent_ && !settings_.url.empty()); });
            continue;
        }
        lock.unlock();
        std::vector<JournalRow> rows;
        bool readFailed = false;
        try {
            rows = journal_->ReadAfter(0, settings_.batchSize);
        } catch (const EventJournalError&) {
            readFailed = true;
        }
        bool sent = false;
        if (!rows.empty()) {
            const long status = Post(BatchJson(rows, settings_.source));
            if (status >= 200 && status < 300) {
                try {
                    // If this removal fails, the same rows are sent again later, and the attempt
                    // counts neither as delivered nor as failed.
                    journal_->DeleteUpTo(rows.back().Id);
                    sent = true;
                    ++delivered_;
                } catch (const EventJournalError&) {
                    readFailed = true;
                }
            } else {
                ++failed_;
            }
        }
        lock.lock();
        if (sent) {
            wait = settings_.firstRetryWait;
            // More rows may be waiting, so the next batch follows without a pause.
            continue;
        }
        if (rows.empty() && !readFailed) {
            wake_.wait_for(lock, settings_.idleWait, [this] { return stop_ || !consent_; });
            continue;
        }
        wake_.wait_for(lock, wait, [this] { return stop_ || !consent_; });
        // With the default settings the waits run 2, 4, 8 seconds and so on to 512, then stay at
        // 600, since 1024 is over the ceiling.
        wait = std::min(wait * 2, settings_.longestRetryWait);
    }
}

}  // namespace game
