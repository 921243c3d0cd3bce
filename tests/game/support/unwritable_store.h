// A key-value store on a real database file whose writes can be made to fail, each with the
// previous value kept. Tests run as root, where file permissions would not stop a write.
// - BlockWrites: as a full or read-only disk would. A directory stands where the store's rollback
//   journal must be created, so every commit fails at once. Reads fail too meanwhile (the store
//   looks for a journal before reading), so read what the test needs first.
// - HoldWriteLock: as another program holding the file would. Reads go on; each write fails after
//   the store's busy wait (2 s), so keep the writes few.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/kv_store.h"

namespace test_support {

class UnwritableStore {
  public:
    UnwritableStore() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("chainpaw_unwritable_" + std::to_string(::getpid()) + "_" +
               (test ? std::string(test->name()) : std::string("store")));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "store.db").string();
        store = engine::KvStore::Open(path);
    }
    ~UnwritableStore() {
        ReleaseWriteLock();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    UnwritableStore(const UnwritableStore&) = delete;
    UnwritableStore& operator=(const UnwritableStore&) = delete;

    engine::KvStore* Get() const { return store.get(); }
    void BlockWrites() { std::filesystem::create_directory(path + "-journal"); }
    void AllowWrites() { std::filesystem::remove(path + "-journal"); }
    void HoldWriteLock() {
        ASSERT_EQ(holder, nullptr);
        ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void ReleaseWriteLock() {
        if (!holder) return;
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        holder = nullptr;
    }
    // What a later run of the game would read from the file (once writes are allowed again).
    std::string StoredText(const std::string& key) const {
        return engine::KvStore::Open(path)->GetString(key, "(absent)");
    }

  private:
    std::filesystem::path dir;
    std::string path;
    std::unique_ptr<engine::KvStore> store;
    sqlite3* holder = nullptr;
};

}  // namespace test_support
