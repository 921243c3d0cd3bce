// The persistent key-value store of integers and strings, on SQLite in the data directory.
// Every Set outside a Transaction is its own committed transaction: a crash or power loss leaves
// either the old or the new value, never half of one. A database that cannot be opened, is damaged
// or is not ours is reported through KvStoreError and is never silently replaced or written into.
//
// Our files carry kApplicationId in the SQLite header. A file without it is taken as ours only when it
// holds nothing but our one table (kv: key, kind, value) or no table at all (a new file); it then
// gets the id. Any other file is another program's and is refused before anything is written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class KvStoreError : public std::runtime_error {
  public:
    // What kind of trouble, so the caller can choose what to do with the file.
    enum class Kind {
        Failed,       // a read or write failed while the file was in use
        CannotOpen,   // no file can be opened at the path (a directory, a missing folder)
        NotADatabase, // not a SQLite file at all
        Damaged,      // a SQLite file that fails its integrity check or cannot be read
        Foreign,      // a SQLite file marked by another program
        OtherTables,  // unmarked, with tables that are not only ours
        ReadOnly,     // ours, but it cannot be written
        Busy,         // locked by another program
    };
    KvStoreError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
    explicit KvStoreError(const std::string& what) : std::runtime_error(what) {}
    Kind kind = Kind::Failed;
};

// What a salvage read from a damaged file found.
struct KvSalvage {
    int rowsCopied = 0;
    bool complete = false;  // every row of the table was read without an error
    std::string problem;    // the first error met, empty when none
};

class KvStore {
  public:
    // Opens (creating when absent) the database file at path. Throws KvStoreError with a message that
    // names the file and says what is wrong when it cannot be opened or fails its integrity check.
    static std::unique_ptr<KvStore> Open(const std::string& path);
    // A store that lives in memory only, for tests and for runs with no data directory.
    static std::unique_ptr<KvStore> OpenInMemory();

    // "CHPW": marks the files of this game.
    static constexpr int32_t kApplicationId = 0x43485057;

    // Copies into this store, value by value as stored (any SQLite type, byte for byte), every row of
    // the key-value table of the file at path that can still be read: scanning from both ends and then
    // looking up each of wantedKeys, so rows on either side of a damaged page survive. The file is
    // opened read-only and never written. Keys this store already holds are overwritten.
    KvSalvage SalvageFrom(const std::string& path, const std::vector<std::string>& wantedKeys);

    // One transaction that takes the write lock at once (BEGIN IMMEDIATE), so what is read inside it
    // cannot change before the writes of the same transaction commit. Not nested. Rolled back unless
    // Commit is called. Throws KvStoreError when the lock cannot be had within the busy wait.
    class Transaction {
      public:
        explicit Transaction(KvStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

      private:
        KvStore& store;
        bool open = false;
    };

    ~KvStore();
    KvStore(const KvStore&) = delete;
    KvStore& operator=(const KvStore&) = delete;

    bool HasKey(const std::string& key) const;
    // A key that is absent, or that holds the other kind of value (GetInt on a string, GetString on an
    // integer), reads as defaultValue. Read failures of the file itself throw KvStoreError.
    int64_t GetInt(const std::string& key, int64_t defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // Throw KvStoreError when the write cannot be committed; the previous value then stays.
    void SetInt(const std::string& key, int64_t value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    // True when key holds a string stored as text (not an integer, a blob, a real or null).
    bool HoldsText(const std::string& key) const;
    // Copies the value of from to to exactly as stored, whatever its type (in SQL, never through a
    // string). Throws KvStoreError when from is absent or the write fails.
    void CopyValue(const std::string& from, const std::string& to);
    // True when both keys exist and hold the same kind and type of value with the same bytes.
    bool SameValue(const std::string& a, const std::string& b) const;

    // For the moments the system may end the app or wants memory back: writes out anything SQLite
    // still holds and lets go of its page cache. Every Set is already durable when it returns, so
    // this never loses or adds anything. Throws KvStoreError when SQLite cannot write.
    void Flush();

    // Called after every write that was committed (never for a refused one), on the writing thread;
    // the browser build copies the file to lasting storage then. Null: none.
    void SetCommitListener(std::function<void()> listener);

    const std::string& Path() const;

  private:
    struct Impl;
    explicit KvStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
