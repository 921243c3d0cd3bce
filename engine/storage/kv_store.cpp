// Journal choice: rollback journal (DELETE) with synchronous=FULL. Every commit is durable before Set
// returns, a killed process leaves a hot journal that the next Open rolls back, and at rest the store is
// one self-contained file (no -wal/-shm companions to lose when the data directory is copied or backed
// up). Writes are rare and small (settings, progress), so WAL's faster commits buy nothing here.
#include "engine/storage/kv_store.h"

#include <sqlite3.h>

#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kInMemoryPath = ":memory:";
constexpr int kBusyTimeoutMs = 2000;
constexpr int kMaxReportedProblems = 3;

// Values are tagged so a key written as an int never reads back as a string or the other way round.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    return text;
}

class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql) {
        rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& o) noexcept : stmt_(o.stmt_), rc_(o.rc_) { o.stmt_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept {
        std::swap(stmt_, o.stmt_);
        std::swap(rc_, o.rc_);
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int PrepareResult() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Resets a cached statement on every exit path so it never holds a read lock between calls.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

struct KvStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    Statement select;
    Statement upsert;
    Statement remove;
    std::function<void()> committed;

    ~Impl() {
        // Statements must go before the connection they belong to.
        select = Statement();
        upsert = Statement();
        remove = Statement();
        sqlite3_close_v2(db);
    }

    [[noreturn]] void Fail(std::string_view what) const {
        throw KvStoreError("key-value store '" + path + "': " + std::string(what));
    }

    void Exec(std::string_view sql, std::string_view doing) {
        char* error = nullptr;
        int rc = sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string text = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            Fail(std::string(doing) + " failed: " + text);
        }
    }

    // Runs before anything that could write, so a file that is not ours is never touched.
    void CheckIntegrity() {
        Statement check(db, "PRAGMA quick_check");
        if (!check.Ok()) Fail(ExplainOpenFailure(check.PrepareResult()));
        std::vector<std::string> problems;
        int rc;
        while ((rc = sqlite3_step(check.Get())) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
            std::string line = text ? text : "";
            if (line != "ok" && problems.size() < kMaxReportedProblems) problems.push_back(line);
        }
        if (rc != SQLITE_DONE) Fail(ExplainOpenFailure(rc));
        if (!problems.empty()) {
            std::string what = "the database is damaged (integrity check failed: ";
            for (size_t i = 0; i < problems.size(); ++i) what += (i ? "; " : "") + problems[i];
            Fail(what + "); the file was left untouched");
        }
    }

    std::string ExplainOpenFailure(int rc) const {
        std::string detail = Describe(db, rc);
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
                return "the file is not a SQLite database (" + detail + "); the file was left untouched";
            case SQLITE_CORRUPT:
                return "the database is damaged (" + detail + "); the file was left untouched";
            case SQLITE_CANTOPEN:
                return "the file cannot be opened (" + detail + ")";
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return "the database is locked by another program (" + detail + ")";
            default:
                return "the database cannot be read (" + detail + ")";
        }
    }

    void Prepare(Statement& out, std::string_view sql) {
        out = Statement(db, sql);
        if (!out.Ok()) {
            Fail("the database does not hold a usable key-value table (" + Describe(db, out.PrepareResult()) +
                 ")");
        }
    }

    void Setup(bool onDisk) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (onDisk) {
            CheckIntegrity();
            if (sqlite3_db_readonly(db, "main") == 1)
                Fail("the file is read-only, so nothing could be saved");
            Exec("PRAGMA journal_mode=DELETE", "choosing the journal mode");
        }
        Exec("PRAGMA synchronous=FULL", "choosing the sync mode");
        Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
             "creating the key-value table");
        Prepare(select, "SELECT kind, value FROM kv WHERE key = ?1");
        Prepare(upsert,
                "INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        Prepare(remove, "DELETE FROM kv WHERE key = ?1");
    }

    // Returns the kind of the stored value, or -1 when the key is absent. Leaves the row current.
    int Find(const std::string& key) const {
        sqlite3_stmt* stmt = select.Get();
        BindText(stmt, 1, key);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return sqlite3_column_int(stmt, 0);
        if (rc != SQLITE_DONE) Fail("reading '" + key + "' failed: " + Describe(db, rc));
        return -1;
    }

    void RunWrite(sqlite3_stmt* stmt, const std::string& key, std::string_view doing) {
        ResetOnExit reset{stmt};
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            Fail(std::string(doing) + " '" + key +
                 "' failed, the previous value is kept: " + Describe(db, rc));
        }
        // Outside a transaction the step was its own commit: it is on the file now.
        if (committed) committed();
    }
};

std::unique_ptr<KvStore> KvStore::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (path.empty() || path == kInMemoryPath) impl->Fail("not a file path");
    int rc = sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) impl->Fail(impl->ExplainOpenFailure(rc));
    impl->Setup(true);
    return std::unique_ptr<KvStore>(new KvStore(std::move(impl)));
}

std::unique_ptr<KvStore> KvStore::OpenInMemory() {
    auto impl = std::make_unique<Impl>();
    impl->path = std::string(kInMemoryPath);
    int rc =
        sqlite3_open_v2(impl->path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) impl->Fail(impl->ExplainOpenFailure(rc));
    impl->Setup(false);
    return std::unique_ptr<KvStore>(new KvStore(std::move(impl)));
}

KvStore::KvStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KvStore::~KvStore() = default;

bool KvStore::HasKey(const std::string& key) const {
    ResetOnExit reset{impl_->select.Get()};
    return impl_->Find(key) >= 0;
}

int64_t KvStore::GetInt(const std::string& key, int64_t defaultValue) const {
    ResetOnExit reset{impl_->select.Get()};
    if (impl_->Find(key) != kKindInt) return defaultValue;
    return sqlite3_column_int64(impl_->select.Get(), 1);
}

std::string KvStore::GetString(const std::string& key, const std::string& defaultValue) const {
    ResetOnExit reset{impl_->select.Get()};
    if (impl_->Find(key) != kKindString) return defaultValue;
    sqlite3_stmt* stmt = impl_->select.Get();
    // Ask for the text before its length: the order SQLite documents for a stable size.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    int size = sqlite3_column_bytes(stmt, 1);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void KvStore::SetInt(const std::string& key, int64_t value) {
    sqlite3_stmt* stmt = impl_->upsert.Get();
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, kKindInt);
    sqlite3_bind_int64(stmt, 3, value);
    impl_->RunWrite(stmt, key, "saving");
}

void KvStore::SetString(const std::string& key, const std::string& value) {
    sqlite3_stmt* stmt = impl_->upsert.Get();
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, kKindString);
    BindText(stmt, 3, value);
    impl_->RunWrite(stmt, key, "saving");
}

void KvStore::DeleteKey(const std::string& key) {
    sqlite3_stmt* stmt = impl_->remove.Get();
    BindText(stmt, 1, key);
    impl_->RunWrite(stmt, key, "deleting");
}

void KvStore::Flush() {
    sqlite3* db = impl_->db;
    // Outside a write transaction (always, with every Set its own commit) this is a no-op; it would
    // matter if a caller ever held one open.
    if (int rc = sqlite3_db_cacheflush(db); rc != SQLITE_OK)
        impl_->Fail("writing out the store failed: " + Describe(db, rc));
    sqlite3_db_release_memory(db);
}

void KvStore::SetCommitListener(std::function<void()> listener) {
    impl_->committed = std::move(listener);
}

const std::string& KvStore::Path() const {
    return impl_->path;
}

}  // namespace engine
