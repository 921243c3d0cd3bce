#include "game/analytics/event_journal.h"

#include <sqlite3.h>

#include <cstdio>

#include "engine/core/engine.h"

namespace game {

namespace {

std::string JournalSqliteMessage(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text.empty() ? sqlite3_errstr(rc) : text;
}

void JournalExec(sqlite3* db, const char* sql, const std::string& path) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string text = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw EventJournalError("the event journal " + path + " cannot be used: " + text);
    }
}

class JournalStatement {
  public:
    JournalStatement(sqlite3* db, const char* sql, const std::string& path) {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK)
            throw EventJournalError("the event journal " + path + " cannot be used: " + JournalSqliteMessage(db, rc));
    }
    ~JournalStatement() { sqlite3_finalize(stmt_); }
    JournalStatement(const JournalStatement&) = delete;
    JournalStatement& operator=(const JournalStatement&) = delete;
    sqlite3_stmt* Get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

void JournalJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

double JournalNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string JournalColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

}  // namespace

std::string EventJournal::ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
    std::string out = "{";
    for (const AnalyticsParameter& p : parameters) {
        if (out.size() > 1) out += ',';
        JournalJsonString(out, p.Name);
        out += ':';
        std::visit(
            [&out](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>)
                    out += v ? "true" : "false";
                else if constexpr (std::is_same_v<V, int>)
                    out += std::to_string(v);
                else
                    JournalJsonString(out, v);
            },
            p.Value);
    }
    out += '}';
    return out;
}

EventJournal::EventJournal(const std::string& path, std::chrono::milliseconds commitInterval, int64_t maxRows)
    : path_(path), interval_(commitInterval), maxRows_(maxRows) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string text = JournalSqliteMessage(db_, rc);
        sqlite3_close(db_);
        throw EventJournalError("the event journal " + path + " cannot be opened: " + text);
    }
    try {
        sqlite3_busy_timeout(db_, 2000);
        {
            JournalStatement check(db_, "PRAGMA quick_check", path_);
            if (sqlite3_step(check.Get()) != SQLITE_ROW || JournalColumnText(check.Get(), 0) != "ok")
                throw EventJournalError("the event journal " + path + " is damaged");
        }
        // A write-ahead log: a killed process leaves every finished commit and none of a half one.
        JournalExec(db_, "PRAGMA journal_mode=WAL", path_);
        JournalExec(db_, "PRAGMA synchronous=NORMAL", path_);
        JournalExec(db_,
                    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT NULL, "
                    "service TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)",
                    path_);
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
    writer_ = std::thread([this] { WriterLoop(); });
}

EventJournal::~EventJournal() {
    {
        std::lock_guard lock(queueMutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
    sqlite3_close(db_);
}

void EventJournal::Append(std::string_view service, std::string_view name, std::string parametersJson) {
    JournalRow row;
    row.Time = JournalNow();
    row.Service = service;
    row.Name = name;
    row.Parameters = std::move(parametersJson);
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(row));
    ++queuedSerial_;
}

void EventJournal::Flush() {
    std::unique_lock lock(queueMutex_);
    const uint64_t target = queuedSerial_;
    flushAsked_ = true;
    wake_.notify_all();
    committed_.wait(lock, [&] { return committedSerial_ >= target || stop_; });
}

void EventJournal::WriterLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        wake_.wait_for(lock, interval_, [this] { return stop_ || flushAsked_; });
        const bool stopping = stop_;
        flushAsked_ = false;
        if (!queue_.empty()) {
            for (JournalRow& r : queue_) writing_.push_back(std::move(r));
            queue_.clear();
        }
        const uint64_t serial = queuedSerial_;
        if (!writing_.empty()) {
            lock.unlock();
            CommitQueued();
            lock.lock();
        }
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
            JournalExec(db_, "BEGIN IMMEDIATE", path_);
            try {
                JournalStatement insert(db_, "INSERT INTO events (time, service, name, params) VALUES (?, ?, ?, ?)",
                                        path_);
                for (const JournalRow& r : writing_) {
                    sqlite3_stmt* s = insert.Get();
                    sqlite3_bind_double(s, 1, r.Time);
                    sqlite3_bind_text(s, 2, r.Service.data(), int(r.Service.size()), SQLITE_STATIC);
                    sqlite3_bind_text(s, 3, r.Name.data(), int(r.Name.size()), SQLITE_STATIC);
                    sqlite3_bind_text(s, 4, r.Parameters.data(), int(r.Parameters.size()), SQLITE_STATIC);
                    const int rc = sqlite3_step(s);
                    if (rc != SQLITE_DONE)
                        throw EventJournalError("the event journal " + path_ +
                                                " cannot be written: " + JournalSqliteMessage(db_, rc));
                    sqlite3_reset(s);
                }
                JournalStatement trim(db_, "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?", path_);
                sqlite3_bind_int64(trim.Get(), 1, maxRows_);
                if (sqlite3_step(trim.Get()) != SQLITE_DONE)
                    throw EventJournalError("the event journal " + path_ + " cannot be trimmed");
                JournalExec(db_, "COMMIT", path_);
            } catch (...) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            writing_.clear();
        } catch (const EventJournalError& e) {
            error = e.what();
            // Kept for the next commit, but never more than the journal itself would hold.
            if (int64_t(writing_.size()) > maxRows_)
                writing_.erase(writing_.begin(), writing_.end() - std::ptrdiff_t(maxRows_));
        }
    }
    if (!error.empty()) {
        std::lock_guard lock(queueMutex_);
        lastError_ = std::move(error);
    }
}

std::string EventJournal::LastWriteError() const {
    std::lock_guard lock(const_cast<std::mutex&>(queueMutex_));
    return lastError_;
}

std::vector<JournalRow> EventJournal::ReadAfter(int64_t afterId, int limit) const {
    std::lock_guard db(dbMutex_);
    JournalStatement q(db_, "SELECT id, time, service, name, params FROM events WHERE id > ? ORDER BY id LIMIT ?",
                       path_);
    sqlite3_bind_int64(q.Get(), 1, afterId);
    sqlite3_bind_int(q.Get(), 2, limit);
    std::vector<JournalRow> rows;
    int rc;
    while ((rc = sqlite3_step(q.Get())) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(q.Get(), 0), sqlite3_column_double(q.Get(), 1), JournalColumnText(q.Get(), 2),
                        JournalColumnText(q.Get(), 3), JournalColumnText(q.Get(), 4)});
    if (rc != SQLITE_DONE)
        throw EventJournalError("the event journal " + path_ + " cannot be read: " + JournalSqliteMessage(db_, rc));
    return rows;
}

std::vector<JournalRow> EventJournal::ReadAll() const {
    return ReadAfter(0, -1);
}

void EventJournal::DeleteUpTo(int64_t lastId) {
    std::lock_guard db(dbMutex_);
    JournalStatement q(db_, "DELETE FROM events WHERE id <= ?", path_);
    sqlite3_bind_int64(q.Get(), 1, lastId);
    const int rc = sqlite3_step(q.Get());
    if (rc != SQLITE_DONE)
        throw EventJournalError("the event journal " + path_ + " cannot be written: " + JournalSqliteMessage(db_, rc));
}

int64_t EventJournal::RowCount() const {
    std::lock_guard db(dbMutex_);
    JournalStatement q(db_, "SELECT COUNT(*) FROM events", path_);
    return sqlite3_step(q.Get()) == SQLITE_ROW ? sqlite3_column_int64(q.Get(), 0) : 0;
}

void JournalAnalyticsReporter::Report(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) {
    journal_->Append("analytics", eventName, EventJournal::ParametersJson(parameters));
}

void JournalAttributionTracker::TrackEvent(const std::string& token) {
    std::string params = "{\"token\":";
    JournalJsonString(params, token);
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

void UseEventJournal(const std::shared_ptr<EventJournal>& journal) {
    AnalyticsManager::SetReporter(std::make_shared<JournalAnalyticsReporter>(journal));
    AnalyticsManager::SetAttributionTracker(std::make_shared<JournalAttributionTracker>(journal));
    AnalyticsManager::SetSocialPlatform(std::make_shared<JournalSocialPlatform>(journal));
}

}  // namespace game
