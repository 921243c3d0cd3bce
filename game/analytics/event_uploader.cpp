#include "game/analytics/event_uploader.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace game {

namespace {

size_t UploaderDiscardAnswer(char*, size_t size, size_t count, void*) {
    return size * count;
}

void UploaderJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

int UploaderAbortOnStop(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

std::string CollectorUrl(const std::string& configured) {
    if (const char* env = std::getenv("CHAINPAW_ANALYTICS_URL"); env && *env) return env;
    return configured;
}

std::string EventUploader::BatchJson(const std::vector<JournalRow>& rows, const std::string& source) {
    std::string out = "{\"batch\":\"";
    if (!rows.empty()) out += std::to_string(rows.front().Id) + "-" + std::to_string(rows.back().Id);
    out += "\",\"source\":";
    UploaderJsonString(out, source);
    out += ",\"events\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const JournalRow& r = rows[i];
        if (i) out += ',';
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", r.Time);
        out += "{\"id\":" + std::to_string(r.Id) + ",\"time\":" + time + ",\"service\":";
        UploaderJsonString(out, r.Service);
        out += ",\"name\":";
        UploaderJsonString(out, r.Name);
        // Stored as JSON by the journal itself.
        out += ",\"params\":" + (r.Parameters.empty() ? std::string("{}") : r.Parameters) + "}";
    }
    out += "]}";
    return out;
}

EventUploader::EventUploader(std::shared_ptr<EventJournal> journal, UploadSettings settings)
    : journal_(std::move(journal)), settings_(std::move(settings)) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
        std::lock_guard lock(mutex_);
        consent_ = agreed;
    }
    wake_.notify_all();
}

long EventUploader::Post(const std::string& body) {
    CURL* curl = curl_easy_init();
    if (!curl) return 0;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, settings_.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(settings_.requestTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(settings_.requestTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, UploaderDiscardAnswer);
    // Leaving the game must not wait for a collector that does not answer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, UploaderAbortOnStop);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return status;
}

void EventUploader::Loop() {
    auto wait = settings_.firstRetryWait;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (!consent_ || settings_.url.empty()) {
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
            continue;
        }
        if (rows.empty() && !readFailed) {
            wake_.wait_for(lock, settings_.idleWait, [this] { return stop_ || !consent_; });
            continue;
        }
        wake_.wait_for(lock, wait, [this] { return stop_ || !consent_; });
        wait = std::min(wait * 2, settings_.longestRetryWait);
    }
}

}  // namespace game
