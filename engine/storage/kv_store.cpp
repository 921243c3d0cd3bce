// Journal choice: rollback journal (DELETE) with synchronous=FULL. Every commit is durable before Set
// returns, a killed process leaves a hot journal that the next Open rolls back, and at rest the store is
// one self-contained file (no -wal/-shm companions to lose when the data directory is copied or backed
// up). Writes are rare and small (settings, progress), so WAL's faster commits buy nothing here.
#include "engine/storage/kv_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <set>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// SQLite's special name for a private database in memory. Open refuses it as a path, while
// OpenInMemory uses it on purpose.
constexpr std::string_view kInMemoryPath = ":memory:";
constexpr int kBusyTimeoutMs = 2000;
constexpr int kMaxReportedProblems = 3;

// Values are tagged so a key written as an int never reads back as a string or the other way round.
constexpr int kKindInt = 0;
// These numbers are stored in the file, so changing them would make existing values unreadable.
// They must not be negative either, since Find returns -1 for an absent key.
constexpr int kKindString = 1;

std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    return text;
}

// Move-only owner of one prepared statement. The constructor does not throw but keeps the result
// code, so the caller tests Ok and chooses the error to raise.
class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql) {
        rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& o) noexcept : stmt_(o.stmt_), rc_(o.rc_) { o.stmt_ = nullptr; }
    // Swapping hands the old statement to the source object, whose destructor finalises it.
    // Assigning an empty Statement() therefore frees the current one at once.
    Statement& operator=(Statement&& o) noexcept {
        std::swap(stmt_, o.stmt_);
        std::swap(rc_, o.rc_);
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The null test matters because SQLite reports success, with no statement, for SQL that is
    // empty or just a comment.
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
    // Text pointers taken from the current row die with the reset, so methods that use this guard
    // must copy what they return. Clearing the bindings also frees the copied key and value.
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before the cached
    // statement is stepped.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

KvStoreError::Kind KindOfResult(int rc) {
    // Setup turns on extended result codes, which keep the primary code in the low byte.
    // SQLITE_BUSY_SNAPSHOT, for instance, is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_NOTADB: return KvStoreError::Kind::NotADatabase;
        case SQLITE_CORRUPT: return KvStoreError::Kind::Damaged;
        case SQLITE_CANTOPEN: return KvStoreError::Kind::CannotOpen;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return KvStoreError::Kind::Busy;
        case SQLITE_READONLY: return KvStoreError::Kind::ReadOnly;
        default: return KvStoreError::Kind::Damaged;
    }
}

// A file name as a URI path: the characters a URI gives meaning to are escaped.
std::string KvFileUri(const std::string& path, std::string_view query) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        // For example, a%b?.db becomes a%25b%3F.db. The loop variable is unsigned so that UTF-8
        // bytes above 0x7F do not turn negative and pass the control character test.
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        } else {
            uri += char(c);
        }
    }
    return uri + "?" + std::string(query);
}

}  // namespace

struct KvStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement typeOf;
    Statement copy;
    Statement same;
    // Set by Transaction and read by RunWrite, which then leaves the notice to Commit. It also
    // stops a second transaction from being opened.
    bool inTransaction = false;
    std::function<void()> committed;

    ~Impl() {
        // Statements must go before the connection they belong to.
        select = Statement();
        // Members are destroyed only after this body has run, so they are emptied by hand here. A
        // new cached statement needs a line here too; otherwise sqlite3_close_v2 would leave the
        // connection open until that statement is finalised.
        upsert = Statement();
        remove = Statement();
        typeOf = Statement();
        copy = Statement();
        same = Statement();
        sqlite3_close_v2(db);
    }

    [[noreturn]] void Fail(std::string_view what) const { Fail(KvStoreError::Kind::Failed, what); }
    [[noreturn]] void Fail(KvStoreError::Kind kind, std::string_view what) const {
        throw KvStoreError(kind, "key-value store '" + path + "': " + std::string(what));
    }
    [[noreturn]] void FailOpen(int rc) const { Fail(KindOfResult(rc), ExplainOpenFailure(rc)); }

    void Exec(std::string_view sql, std::string_view doing) {
        char* error = nullptr;
        int rc = sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string text = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            // Busy is reported apart from other failures, so a caller can tell a lock held
            // elsewhere from a statement that went wrong.
            const auto kind = (rc & 0xff) == SQLITE_BUSY ? KvStoreError::Kind::Busy : KvStoreError::Kind::Failed;
            Fail(kind, std::string(doing) + " failed: " + text);
        }
    }

    // The first column of every row of sql, as text.
    std::vector<std::string> Column(std::string_view sql) {
        Statement st(db, sql);
        // Errors go through FailOpen because this helper serves the checks made while opening,
        // where the result code decides which kind of refusal the caller sees.
        if (!st.Ok()) FailOpen(st.PrepareResult());
        std::vector<std::string> out;
        int rc;
        while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0));
            out.emplace_back(text ? text : "");
        }
        if (rc != SQLITE_DONE) FailOpen(rc);
        return out;
    }

    // Runs before anything that could write: a file of another program is refused untouched. Returns
    // whether the file still needs our mark.
    bool CheckOwnership() {
        const std::vector<std::string> id = Column("PRAGMA application_id");
        const long long appId = id.empty() ? 0 : std::stoll(id[0]);
        // Three cases follow: our id means the mark is present, another nonzero id means refusal,
        // and zero, SQLite's default, leaves the decision to the tables in the file.
        if (appId == kApplicationId) return false;
        if (appId != 0) {
            char hex[16];
            // The id is a signed 32-bit number, so the mask keeps a negative one to eight digits:
            // -1 is shown as 0xFFFFFFFF.
            std::snprintf(hex, sizeof hex, "0x%08llX", static_cast<unsigned long long>(appId) & 0xFFFFFFFFull);
            Fail(KvStoreError::Kind::Foreign, std::string("the file belongs to another program (application id ") +
                                                  hex + "); the file was left untouched");
        }
        // An underscore is a wildcard in LIKE, so it is escaped. SQLite's own tables such as
        // sqlite_sequence are skipped, while a table named sqliteX still counts as foreign.
        const std::vector<std::string> tables =
            Column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                   "ORDER BY name");
        if (tables.empty()) return true;
        // A file can hold our table without the mark, for example when the process ended between
        // those two steps of Setup. It is accepted if the columns match exactly, and Setup then
        // marks it.
        if (tables == std::vector<std::string>{"kv"} &&
            Column("SELECT name FROM pragma_table_info('kv') ORDER BY cid") ==
                std::vector<std::string>{"key", "kind", "value"})
            return true;
        std::string names;
        for (const std::string& t : tables) names += (names.empty() ? "" : ", ") + t;
        Fail(KvStoreError::Kind::OtherTables, "the file holds tables that are not this game's (" + names +
                                              "); the file was left untouched");
    }

    // Runs before anything that could write, so a file that is not ours is never touched.
    void CheckIntegrity() {
        Statement check(db, "PRAGMA quick_check");
        if (!check.Ok()) FailOpen(check.PrepareResult());
        std::vector<std::string> problems;
        int rc;
        while ((rc = sqlite3_step(check.Get())) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
            std::string line = text ? text : "";
            // The scan goes on to the end even when the report is full, so that an error while
            // stepping is still noticed below.
            if (line != "ok" && problems.size() < kMaxReportedProblems) problems.push_back(line);
        }
        if (rc != SQLITE_DONE) FailOpen(rc);
        if (!problems.empty()) {
            std::string what = "the database is damaged (integrity check failed: ";
            for (size_t i = 0; i < problems.size(); ++i) what += (i ? "; " : "") + problems[i];
            Fail(KvStoreError::Kind::Damaged, what + "); the file was left untouched");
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
        // CREATE TABLE IF NOT EXISTS leaves an existing kv table as it is, and CheckOwnership does
        // not look at the tables of a marked file. A kv table lacking the needed columns is
        // therefore caught here.
        if (!out.Ok()) {
            Fail(KvStoreError::Kind::Damaged, "the database does not hold a usable key-value table (" +
                                                  Describe(db, out.PrepareResult()) + ")");
        }
    }

    // The order matters: limits and result codes first, then the checks that just read, then the
    // changes to the file, and last the statements, which cannot be prepared until the table
    // exists.
    void Setup(bool onDisk) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        bool unmarked = true;
        if (onDisk) {
            // Opening a connection does not yet read the database. This check is the first query
            // to do so, so a file that is not SQLite at all is turned away here.
            CheckIntegrity();
            unmarked = CheckOwnership();
            // SQLite quietly falls back to a read-only connection when the file is
            // write-protected, so a successful open does not prove that values can be saved.
            if (sqlite3_db_readonly(db, "main") == 1)
                Fail(KvStoreError::Kind::ReadOnly, "the file is read-only, so nothing could be saved");
            Exec("PRAGMA journal_mode=DELETE", "choosing the journal mode");
        }
        Exec("PRAGMA synchronous=FULL", "choosing the sync mode");
        // The value column has no declared type, so SQLite keeps integers and text as they were
        // bound, without converting them.
        Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
             "creating the key-value table");
        if (unmarked) Exec("PRAGMA application_id = " + std::to_string(kApplicationId), "marking the file as ours");
        Prepare(select, "SELECT kind, value FROM kv WHERE key = ?1");
        // Kind and value are replaced together, so saving a string over an int key changes its
        // type and leaves no mismatched pair.
        Prepare(upsert,
                "INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        Prepare(remove, "DELETE FROM kv WHERE key = ?1");
        Prepare(typeOf, "SELECT kind, typeof(value) FROM kv WHERE key = ?1");
        // The value is copied inside SQLite with its stored type and kind unchanged. The WHERE
        // clause also lets the parser take ON CONFLICT as the upsert clause and not as part of a
        // join.
        Prepare(copy,
                "INSERT INTO kv (key, kind, value) SELECT ?2, kind, value FROM kv WHERE key = ?1 "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        // Gives a row only when both keys exist. The typeof test separates 1 from 1.0, which
        // SQLite compares as equal, and IS makes two NULL values equal where = would give NULL.
        Prepare(same,
                "SELECT a.kind = b.kind AND typeof(a.value) = typeof(b.value) AND a.value IS b.value "
                "FROM kv a, kv b WHERE a.key = ?1 AND b.key = ?2");
    }

    // Returns the kind of the stored value, or -1 when the key is absent. Leaves the row current.
    int Find(const std::string& key) const {
        // The caller must already hold a ResetOnExit on this statement: it resets the row after
        // the caller has read the value, and also when this method throws.
        sqlite3_stmt* stmt = select.Get();
        BindText(stmt, 1, key);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return sqlite3_column_int(stmt, 0);
        if (rc != SQLITE_DONE) Fail("reading '" + key + "' failed: " + Describe(db, rc));
        return -1;
    }

    void RunWrite(sqlite3_stmt* stmt, const std::string& key, std::string_view doing) {
        // Callers bind all parameters before calling. The guard then resets the cached statement
        // and drops those bindings, on failure as well, ready for the next write.
        ResetOnExit reset{stmt};
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            Fail(std::string(doing) + " '" + key +
                 "' failed, the previous value is kept: " + Describe(db, rc));
        }
        // Outside a transaction the step was its own commit: it is on the file now. Inside one,
        // nothing is until the transaction commits, which tells the listener then.
        if (committed && !inTransaction) committed();
    }
};

std::unique_ptr<KvStore> KvStore::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    // SQLite would accept both names but keep the data in a temporary or in-memory database that
    // vanishes on closing, so values would seem saved and then be lost.
    if (path.empty() || path == kInMemoryPath) impl->Fail("not a file path");
    int rc = sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Impl already owns the connection, if SQLite gave one, so the error text can be read from it
    // and it is closed while the exception unwinds.
    if (rc != SQLITE_OK) impl->FailOpen(rc);
    impl->Setup(true);
    return std::unique_ptr<KvStore>(new KvStore(std::move(impl)));
}

std::unique_ptr<KvStore> KvStore::OpenInMemory() {
    auto impl = std::make_unique<Impl>();
    impl->path = std::string(kInMemoryPath);
    int rc =
        sqlite3_open_v2(impl->path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) impl->FailOpen(rc);
    // False skips the file checks and the journal mode, which have no meaning for a fresh database
    // in memory; the table and statements are set up as for a file.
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
    // One comparison covers both an absent key, where Find returns -1, and a key saved as a
    // string. Neither is converted or treated as an error.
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
    // The explicit size keeps zero bytes inside the value. The string is built before the guard
    // resets the row that text points into.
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

// Deleting an absent key is not an error: the statement completes without touching a row, and
// RunWrite treats it like any other successful write.
void KvStore::DeleteKey(const std::string& key) {
    sqlite3_stmt* stmt = impl_->remove.Get();
    BindText(stmt, 1, key);
    impl_->RunWrite(stmt, key, "deleting");
}

bool KvStore::HoldsText(const std::string& key) const {
    sqlite3_stmt* stmt = impl_->typeOf.Get();
    ResetOnExit reset{stmt};
    BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) impl_->Fail("reading '" + key + "' failed: " + Describe(impl_->db, rc));
    auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    // Both the tag and SQLite's own storage type must agree. A row tagged as a string but holding
    // a blob gives false here, although GetString would still return its bytes.
    return sqlite3_column_int(stmt, 0) == kKindString && type && std::string_view(type) == "text";
}

void KvStore::CopyValue(const std::string& from, const std::string& to) {
    sqlite3_stmt* stmt = impl_->copy.Get();
    BindText(stmt, 1, from);
    BindText(stmt, 2, to);
    impl_->RunWrite(stmt, to, "copying into");
    // With no source row the SELECT feeds nothing to the INSERT, which succeeds with zero changes.
    // This count is what reveals the missing key.
    if (sqlite3_changes(impl_->db) == 0) impl_->Fail("copying '" + from + "' failed: there is no such key");
}

bool KvStore::SameValue(const std::string& a, const std::string& b) const {
    sqlite3_stmt* stmt = impl_->same.Get();
    ResetOnExit reset{stmt};
    BindText(stmt, 1, a);
    BindText(stmt, 2, b);
    int rc = sqlite3_step(stmt);
    // No row means that at least one of the keys is absent, so two missing keys do not count as
    // the same.
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) impl_->Fail("comparing '" + a + "' failed: " + Describe(impl_->db, rc));
    return sqlite3_column_int(stmt, 0) == 1;
}

// Copies what can still be read from another file into this store, replacing keys already here.
// Trouble reading the source is noted in the result, while a failed write to this store throws
// through RunWrite.
KvSalvage KvStore::SalvageFrom(const std::string& path, const std::vector<std::string>& wantedKeys) {
    KvSalvage out;
    // Immutable: no lock is taken, no journal looked for or rolled back, nothing ever written.
    sqlite3* from = nullptr;
    const std::string uri = KvFileUri(path, "mode=ro&immutable=1");
    int rc = sqlite3_open_v2(uri.c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Built after the open call, because it copies the pointer that call sets. It is declared
    // ahead of the source statements, so they are finalised before the connection closes.
    struct CloseOnExit {
        sqlite3* db;
        ~CloseOnExit() { sqlite3_close_v2(db); }
    } closer{from};
    auto note = [&](int code) {
        // The first problem is kept, since later passes over the same damage would replace it with
        // a less useful message.
        if (out.problem.empty()) out.problem = Describe(from, code);
    };
    if (rc != SQLITE_OK) {
        note(rc);
        return out;
    }
    // Lets SQLite read the pages of a file cut shorter than its header says, which it would otherwise
    // refuse whole; the connection cannot write, so the schema is never changed.
    sqlite3_exec(from, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    // Shared by all the passes below: a key met again is skipped, so it is written and counted
    // once and its first copy stands.
    std::set<std::string> copied;
    sqlite3_stmt* upsert = impl_->upsert.Get();
    // Returns false when the scan met an error.
    auto copyRows = [&](Statement& st) {
        int step;
        while ((step = sqlite3_step(st.Get())) == SQLITE_ROW) {
            sqlite3_stmt* row = st.Get();
            // A row without a key or kind could not be stored under the table's NOT NULL rules,
            // and one such row would make RunWrite throw and end the salvage.
            if (sqlite3_column_type(row, 0) == SQLITE_NULL || sqlite3_column_type(row, 1) == SQLITE_NULL) continue;
            auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(row, 0)));
            if (!copied.insert(key).second) continue;
            BindText(upsert, 1, key);
            sqlite3_bind_int(upsert, 2, sqlite3_column_int(row, 1));
            // Passes the value on with its storage type intact, so integers, text and blobs need
            // no separate handling.
            sqlite3_bind_value(upsert, 3, sqlite3_column_value(row, 2));
            impl_->RunWrite(upsert, key, "salvaging");
            ++out.rowsCopied;
        }
        if (step != SQLITE_DONE) {
            note(step);
            return false;
        }
        return true;
    };
    // Rowid order follows the table itself from its start, so rows before the damaged spot are
    // reached even when a later page cannot be read.
    Statement forward(from, "SELECT key, kind, value FROM kv ORDER BY rowid");
    if (!forward.Ok()) {
        note(forward.PrepareResult());
        return out;
    }
    out.complete = copyRows(forward);
    if (out.complete) return out;
    // Comes at the damage from the other end. If row 6 of 10 is unreadable, the forward pass may
    // give 1 to 5 and this one 10 down to 7. Its result is ignored, so complete stays false.
    Statement backward(from, "SELECT key, kind, value FROM kv ORDER BY rowid DESC");
    if (backward.Ok()) copyRows(backward);
    // Looks up by key through the index, which can lead to rows that lie between damaged places
    // and were missed by both scans.
    for (const std::string& key : wantedKeys) {
        if (copied.count(key)) continue;
        Statement one(from, "SELECT key, kind, value FROM kv WHERE key = ?1");
        // The SQL is the same for each key, so if it cannot be prepared once, trying the remaining
        // keys would not help.
        if (!one.Ok()) break;
        BindText(one.Get(), 1, key);
        copyRows(one);
    }
    return out;
}

KvStore::Transaction::Transaction(KvStore& store) : store(store) {
    if (store.impl_->inTransaction) store.impl_->Fail("a transaction is already open");
    // Taking the write lock at the start makes contention fail here, before any of the grouped
    // writes. If it throws, the flags below stay unset and no rollback is owed.
    store.impl_->Exec("BEGIN IMMEDIATE", "taking the write lock");
    store.impl_->inTransaction = open = true;
}

KvStore::Transaction::~Transaction() {
    if (!open) return;
    // Reached when Commit was not called or failed. The result is ignored because a destructor
    // must not throw, least of all during another exception.
    sqlite3_exec(store.impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    store.impl_->inTransaction = false;
}

void KvStore::Transaction::Commit() {
    if (!open) store.impl_->Fail("committing a transaction that is not open");
    // The flags change after COMMIT succeeds. If it throws, open is still true and the destructor
    // rolls the writes back.
    store.impl_->Exec("COMMIT", "committing");
    open = false;
    store.impl_->inTransaction = false;
    // One notice stands for all writes made inside the transaction, as RunWrite held its own back.
    if (store.impl_->committed) store.impl_->committed();
}

void KvStore::Flush() {
    sqlite3* db = impl_->db;
    // Outside a write transaction (always, with every Set its own commit) this is a no-op; it would
    // matter if a caller ever held one open.
    if (int rc = sqlite3_db_cacheflush(db); rc != SQLITE_OK)
        impl_->Fail("writing out the store failed: " + Describe(db, rc));
    // Gives cached pages back to the system where possible; later reads simply load them again.
    sqlite3_db_release_memory(db);
}

// Replaces any earlier listener. An empty function turns notices off, since both places that call
// it test it first.
void KvStore::SetCommitListener(std::function<void()> listener) {
    impl_->committed = std::move(listener);
}

const std::string& KvStore::Path() const {
    return impl_->path;
}

}  // namespace engine
