/*
 * Stores rows in one SQLite table whose text columns are chosen at run time. Open checks the file
 * and the table's shape before it changes anything, then builds the insert and select texts once
 * from the field names, and later calls prepare their statements from these. Append wraps its
 * inserts and the optional trim in one transaction; ReadAfter pages through rows by id. Failed
 * SQLite calls in these paths become a JournalStoreError that names the file. Statements are
 * locals, so they are finalised before Impl closes the connection.
 */
#include "engine/storage/journal_store.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

namespace {

// Without a connection to ask, the text comes from the result code alone.
std::string JournalStoreMessage(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text.empty() ? sqlite3_errstr(rc) : text;
}

class JournalStoreStatement {
  public:
    // A throw here leaks nothing: when preparing fails, SQLite leaves stmt_ null.
    JournalStoreStatement(sqlite3* db, const std::string& sql, const std::string& path) {
        const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr);
        if (rc != SQLITE_OK)
            throw JournalStoreError("the journal " + path + " cannot be used: " + JournalStoreMessage(db, rc));
    }
    ~JournalStoreStatement() { sqlite3_finalize(stmt_); }
    JournalStoreStatement(const JournalStoreStatement&) = delete;
    JournalStoreStatement& operator=(const JournalStoreStatement&) = delete;
    sqlite3_stmt* Get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The byte count, not a terminator, sets the length, so text with embedded zero bytes comes back
// whole. A NULL column becomes an empty string.
std::string JournalStoreText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// Names go into the SQL itself, so they are quoted.
std::string JournalStoreQuoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        // A quote inside a name is doubled, so a"b becomes "a""b" and cannot end the identifier
        // early.
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

}  // namespace

struct JournalStore::Impl {
    std::string path;
    std::string table;
    std::vector<std::string> fields;
    sqlite3* db = nullptr;
    std::string insertSql, selectSql;
    std::function<void()> committed;

    ~Impl() { sqlite3_close(db); }

    // The word in doing completes "cannot be ...", as in "used" or "written". SQLite allocates the
    // error text, so it is copied into a string before being freed.
    void Exec(const char* sql, const char* doing) const {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string text = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            throw JournalStoreError("the journal " + path + " cannot be " + doing + ": " + text);
        }
    }
};

std::unique_ptr<JournalStore> JournalStore::Open(const std::string& path, const std::string& table,
                                                 const std::vector<std::string>& fields) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->table = table;
    impl->fields = fields;
    const int rc = sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite normally hands back a connection even when opening fails. The message is read from
    // it, and Impl's destructor closes it during the throw.
    if (rc != SQLITE_OK)
        throw JournalStoreError("the journal " + path + " cannot be opened: " + JournalStoreMessage(impl->db, rc));
    // A lock held by another connection is waited on for up to two seconds before a call fails as
    // busy.
    sqlite3_busy_timeout(impl->db, 2000);
    {
        JournalStoreStatement check(impl->db, "PRAGMA quick_check", path);
        // quick_check gives the single row "ok" for a sound file and rows describing the problems
        // otherwise, so the first row decides.
        if (sqlite3_step(check.Get()) != SQLITE_ROW || JournalStoreText(check.Get(), 0) != "ok")
            throw JournalStoreError("the journal " + path + " is damaged");
    }
    // A file with this table in another shape belongs to something else: refused before anything
    // is written to it.
    std::vector<std::string> expected{"id", "time"};
    expected.insert(expected.end(), fields.begin(), fields.end());
    std::vector<std::string> present;
    {
        // Column 1 of table_info is the column name. A table that does not exist yields no rows,
        // so present stays empty and the table is created below.
        JournalStoreStatement info(impl->db, "PRAGMA table_info(" + JournalStoreQuoted(table) + ")", path);
        while (sqlite3_step(info.Get()) == SQLITE_ROW) present.push_back(JournalStoreText(info.Get(), 1));
    }
    // Names and order must both match: fields a and b require exactly id, time, a, b. Column types
    // are not compared.
    if (!present.empty() && present != expected)
        throw JournalStoreError("the journal " + path + " holds a table " + table + " of other fields");
    impl->Exec("PRAGMA journal_mode=WAL", "used");
    // In WAL mode this level syncs at checkpoints and not at each commit, so a power cut can lose
    // the latest commits but does not corrupt the file.
    impl->Exec("PRAGMA synchronous=NORMAL", "used");
    // AUTOINCREMENT keeps ids from being used again after rows are deleted. Without it, a reader
    // that remembers its last id could miss new rows that were given old ids.
    std::string create = "CREATE TABLE IF NOT EXISTS " + JournalStoreQuoted(table) +
                         " (id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT NULL";
    std::string insert = "INSERT INTO " + JournalStoreQuoted(table) + " (time";
    std::string values = "?";
    std::string select = "SELECT id, time";
    // The four texts grow together so that columns and placeholders stay in step. For fields a and
    // b the insert becomes (time, "a", "b") VALUES (?, ?, ?); id is left out so that SQLite
    // assigns it.
    for (const std::string& f : fields) {
        create += ", " + JournalStoreQuoted(f) + " TEXT NOT NULL";
        insert += ", " + JournalStoreQuoted(f);
        values += ", ?";
        select += ", " + JournalStoreQuoted(f);
    }
    create += ")";
    impl->Exec(create.c_str(), "used");
    impl->insertSql = insert + ") VALUES (" + values + ")";
    impl->selectSql = select + " FROM " + JournalStoreQuoted(table) + " WHERE id > ? ORDER BY id LIMIT ?";
    return std::unique_ptr<JournalStore>(new JournalStore(std::move(impl)));
}

JournalStore::JournalStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JournalStore::~JournalStore() = default;

void JournalStore::SetCommitListener(std::function<void()> listener) {
    impl_->committed = std::move(listener);
}

const std::string& JournalStore::Path() const {
    return impl_->path;
}

void JournalStore::Append(const std::vector<JournalStoreRow>& rows, int64_t maxRows) {
    Impl& m = *impl_;
    // Row widths are checked before the transaction begins, so a bad row anywhere in the batch is
    // refused before any insert runs.
    for (const JournalStoreRow& r : rows)
        if (r.Fields.size() != m.fields.size())
            throw JournalStoreError("the journal " + m.path + " cannot take a row of " +
                                    std::to_string(r.Fields.size()) + " fields");
    // IMMEDIATE takes the write lock now, so contention shows up before any row is inserted. It
    // stands outside the try because a failed BEGIN leaves nothing to roll back.
    m.Exec("BEGIN IMMEDIATE", "written");
    try {
        JournalStoreStatement insert(m.db, m.insertSql, m.path);
        sqlite3_stmt* s = insert.Get();
        for (const JournalStoreRow& r : rows) {
            sqlite3_bind_double(s, 1, r.Time);
            // Parameter 1 is the time, so field i goes to parameter i + 2. SQLITE_STATIC makes no
            // copy, which works because rows outlives the statement and is not changed meanwhile.
            for (size_t i = 0; i < r.Fields.size(); ++i)
                sqlite3_bind_text(s, int(i) + 2, r.Fields[i].data(), int(r.Fields[i].size()), SQLITE_STATIC);
            const int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE)
                throw JournalStoreError("the journal " + m.path + " cannot be written: " + JournalStoreMessage(m.db, rc));
            // A statement must be reset before its parameters can be bound again for the next row.
            sqlite3_reset(s);
        }
        if (maxRows >= 0) {
            const std::string table = JournalStoreQuoted(m.table);
            // Keeps the newest maxRows ids: with a highest id of 250 and maxRows 100, ids up to
            // 150 go and 151 to 250 stay. Zero empties the table; on an empty table MAX is NULL
            // and nothing matches.
            JournalStoreStatement trim(
                m.db, "DELETE FROM " + table + " WHERE id <= (SELECT MAX(id) FROM " + table + ") - ?", m.path);
            sqlite3_bind_int64(trim.Get(), 1, maxRows);
            const int rc = sqlite3_step(trim.Get());
            if (rc != SQLITE_DONE)
                throw JournalStoreError("the journal " + m.path + " cannot be trimmed: " + JournalStoreMessage(m.db, rc));
        }
        m.Exec("COMMIT", "written");
    } catch (...) {
        // The rollback's own result is ignored so that the caller gets the original error. SQLite
        // may already have rolled back by itself, in which case this does nothing.
        sqlite3_exec(m.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Runs after the try block, so an exception from the listener cannot trigger a rollback of
    // rows already committed.
    if (m.committed) m.committed();
}

std::vector<JournalStoreRow> JournalStore::ReadAfter(int64_t afterId, int64_t limit) const {
    const Impl& m = *impl_;
    JournalStoreStatement q(m.db, m.selectSql, m.path);
    sqlite3_bind_int64(q.Get(), 1, afterId);
    sqlite3_bind_int64(q.Get(), 2, limit);
    std::vector<JournalStoreRow> rows;
    int rc;
    // Ends on SQLITE_DONE or an error, which the check after the loop tells apart; on an error the
    // rows gathered so far are discarded by the throw.
    while ((rc = sqlite3_step(q.Get())) == SQLITE_ROW) {
        JournalStoreRow row;
        row.Id = sqlite3_column_int64(q.Get(), 0);
        row.Time = sqlite3_column_double(q.Get(), 1);
        row.Fields.reserve(m.fields.size());
        for (size_t i = 0; i < m.fields.size(); ++i) row.Fields.push_back(JournalStoreText(q.Get(), int(i) + 2));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        throw JournalStoreError("the journal " + m.path + " cannot be read: " + JournalStoreMessage(m.db, rc));
    return rows;
}

// A single statement outside a transaction commits by itself, so the listener can run straight
// after the step. It also runs when no row matched.
void JournalStore::DeleteUpTo(int64_t lastId) {
    const Impl& m = *impl_;
    JournalStoreStatement q(m.db, "DELETE FROM " + JournalStoreQuoted(m.table) + " WHERE id <= ?", m.path);
    sqlite3_bind_int64(q.Get(), 1, lastId);
    const int rc = sqlite3_step(q.Get());
    if (rc != SQLITE_DONE)
        throw JournalStoreError("the journal " + m.path + " cannot be written: " + JournalStoreMessage(m.db, rc));
    if (m.committed) m.committed();
}

int64_t JournalStore::RowCount() const {
    const Impl& m = *impl_;
    JournalStoreStatement q(m.db, "SELECT COUNT(*) FROM " + JournalStoreQuoted(m.table), m.path);
    const int rc = sqlite3_step(q.Get());
    if (rc != SQLITE_ROW)
        throw JournalStoreError("the journal " + m.path + " cannot be read: " + JournalStoreMessage(m.db, rc));
    return sqlite3_column_int64(q.Get(), 0);
}

}  // namespace engine
