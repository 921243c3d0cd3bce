// The persistent key-value store of integers and strings, on SQLite in the data directory.
// Every Set is its own committed transaction: a crash or power loss leaves either the old or the
// new value, never half of one. A database that cannot be opened or is damaged is reported through
// KvStoreError and is never silently replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class KvStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class KvStore {
  public:
    // Opens (creating when absent) the database file at path. Throws KvStoreError with a message that
    // names the file and says what is wrong when it cannot be opened or fails its integrity check.
    static std::unique_ptr<KvStore> Open(const std::string& path);
    // A store that lives in memory only, for tests and for runs with no data directory.
    static std::unique_ptr<KvStore> OpenInMemory();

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
