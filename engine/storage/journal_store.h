// An append-only journal of rows on SQLite: each row an id given by the store, a time and a fixed
// set of text fields named when the journal is opened. Appends of many rows are one transaction,
// so a killed process leaves the file with or without the whole last append, never half of it; the
// file keeps a write-ahead log. A file that is damaged, or whose table has other fields, is refused
// with a message naming it and is left as it is. Not for use from two threads at once: the owner
// serialises the calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class JournalStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct JournalStoreRow {
    int64_t Id = 0;  // given by the store on append, ignored in what is appended
    double Time = 0.0;
    std::vector<std::string> Fields;  // one per field of the journal, in its order
};

class JournalStore {
  public:
    // Opens (creating when absent) the journal at path, with its rows in table and one text column
    // per name in fields. Throws JournalStoreError naming the file when it cannot be opened, is
    // damaged, or holds a table of that name with other columns.
    static std::unique_ptr<JournalStore> Open(const std::string& path, const std::string& table,
                                              const std::vector<std::string>& fields);

    ~JournalStore();
    JournalStore(const JournalStore&) = delete;
    JournalStore& operator=(const JournalStore&) = delete;

    // Appends the rows in one transaction, then drops the oldest beyond maxRows (none when maxRows
    // is negative). Throws JournalStoreError, with nothing appended, when it cannot commit or a row
    // has the wrong number of fields.
    void Append(const std::vector<JournalStoreRow>& rows, int64_t maxRows = -1);
    // Rows with an id above afterId, oldest first, at most limit of them (all when limit is negative).
    std::vector<JournalStoreRow> ReadAfter(int64_t afterId, int64_t limit) const;
    void DeleteUpTo(int64_t lastId);
    int64_t RowCount() const;

    // Called after every write that was committed (never for a refused one), on the writing thread;
    // the browser build copies the file to lasting storage then. Null: none.
    void SetCommitListener(std::function<void()> listener);

    const std::string& Path() const;

  private:
    struct Impl;
    explicit JournalStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
