// One JSON-serialised record under one key of the key-value store, read once and cached.
//
// A stored text that is not valid JSON, or whose members have the wrong types, must neither stop
// the game nor be lost: the value starts empty, the damaged text is copied under a backup key that
// is not in use yet, and an error is logged. The next Set then replaces the damaged text.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/storage/kv_store.h"

namespace game {

template <engine::JsonRecord T>
class JsonStorage {
  public:
    // store may be null: nothing is read, and Set refuses to pretend it saved.
    JsonStorage(std::string key, engine::KvStore* store) : key(std::move(key)), store(store) {}

    // The cached value; the same object on every call.
    T& Get() {
        if (!loaded) {
            value = Read();
            loaded = true;
        }
        return value;
    }

    // Rewrites the stored text, then caches t. Throws engine::KvStoreError when the store cannot
    // commit the write, and std::runtime_error when there is no store; either way the cache stays
    // as it was, so the run goes on with what the store holds.
    void Set(T t) {
        if (!store) throw std::runtime_error("no key-value store is open; \"" + key + "\" was not saved");
        store->SetString(key, engine::Serialize(t));
        value = std::move(t);
        loaded = true;
    }

    const std::string& Key() const { return key; }
    // The key under which a damaged text was kept; empty when none was damaged.
    const std::string& BackupKey() const { return backupKey; }

  private:
    T Read() {
        const std::string text = store && store->HasKey(key) ? store->GetString(key) : std::string("{}");
        try {
            return engine::Deserialize<T>(text);
        } catch (const engine::JsonError& e) {
            return Damaged(text, e.what());
        }
    }

    T Damaged(const std::string& text, const std::string& why) {
        backupKey = key + ".damaged";
        for (int n = 2; store->HasKey(backupKey); ++n) backupKey = key + ".damaged." + std::to_string(n);
        store->SetString(backupKey, text);
        engine::log::ErrorF(
            "storage",
            "the stored \"{}\" cannot be read ({}); starting from empty progress, the text is kept "
            "under \"{}\"",
            key, why, backupKey);
        return T{};
    }

    T value{};
    bool loaded = false;
    std::string key;
    engine::KvStore* store;
    std::string backupKey;
};

}  // namespace game
