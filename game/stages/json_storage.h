// One JSON-serialised record under one key of the key-value store, read once and cached.
//
// A stored value that is not valid JSON text, or whose members have the wrong types, must neither stop
// the game nor be lost: it is copied as it is stored (whatever its type) under a backup key, unless a
// backup already holds the very same value, and is replaced by the document of what could still be
// read (records that offer ReadSalvaging keep their readable parts; others start empty), so the same
// damage is neither backed up nor reported again on the next run. The log quotes a short prefix only.
#pragma once

#include <concepts>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/storage/kv_store.h"

namespace game {

// A record that can read what is still sound out of a document that does not read whole.
template <class T>
concept SalvageableJsonRecord = requires(const engine::Json& json) {
    { T::ReadSalvaging(json) } -> std::same_as<T>;
};

// The longest stretch of stored text a log line quotes.
inline constexpr size_t kStoredTextQuoteLimit = 80;

inline std::string QuoteStoredText(const std::string& text) {
    if (text.size() <= kStoredTextQuoteLimit) return "\"" + text + "\"";
    return "\"" + text.substr(0, kStoredTextQuoteLimit) + "\"... (" + std::to_string(text.size()) + " bytes)";
}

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
        RequireStore();
        store->SetString(key, engine::Serialize(t));
        value = std::move(t);
        loaded = true;
    }

    // Read, merge and write in one write transaction: merge(what is stored now) gives the document to
    // store, so a record another process stored since this one read is merged, never overwritten.
    // Failures as for Set; an exception from merge changes nothing either.
    template <class Merge>
    void Update(Merge&& merge) {
        RequireStore();
        engine::KvStore::Transaction transaction(*store);
        T next = merge(Read());
        store->SetString(key, engine::Serialize(next));
        transaction.Commit();
        value = std::move(next);
        loaded = true;
    }

    const std::string& Key() const { return key; }
    // The key under which a damaged value was kept; empty when none was damaged.
    const std::string& BackupKey() const { return backupKey; }
    // True when a damaged value could not be backed up or replaced.
    bool RepairFailed() const { return repairFailed; }

  private:
    void RequireStore() const {
        if (!store) throw std::runtime_error("no key-value store is open; \"" + key + "\" was not saved");
    }

    T Read() {
        if (!store || !store->HasKey(key)) return T{};
        if (!store->HoldsText(key)) return Damaged("the stored value is not text", T{});
        const std::string text = store->GetString(key);
        try {
            return engine::Deserialize<T>(text);
        } catch (const engine::JsonError& e) {
            T salvaged{};
            if constexpr (SalvageableJsonRecord<T>) {
                try {
                    salvaged = T::ReadSalvaging(engine::json_detail::Parse(text));
                } catch (const engine::JsonError&) {
                    // Not JSON at all: nothing of it reads.
                }
            }
            return Damaged(std::string(e.what()) + " in " + QuoteStoredText(text), std::move(salvaged));
        }
    }

    // The backup key that already holds the value under key, or the first one free.
    std::string BackupFor(bool& alreadyKept) const {
        std::string candidate = key + ".damaged";
        for (int n = 2; store->HasKey(candidate); ++n) {
            if (store->SameValue(key, candidate)) {
                alreadyKept = true;
                return candidate;
            }
            candidate = key + ".damaged." + std::to_string(n);
        }
        alreadyKept = false;
        return candidate;
    }

    T Damaged(const std::string& why, T salvaged) {
        std::string whyShort =
            why.size() > 4 * kStoredTextQuoteLimit ? why.substr(0, 4 * kStoredTextQuoteLimit) + "..." : why;
        try {
            bool alreadyKept = false;
            backupKey = BackupFor(alreadyKept);
            if (!alreadyKept) store->CopyValue(key, backupKey);
            // The damaged value is safe under the backup key: what could be read takes its place.
            store->SetString(key, engine::Serialize(salvaged));
            engine::log::ErrorF(
                "storage",
                "the stored \"{}\" cannot be read whole ({}); going on with what could be read, "
                "the stored value is kept under \"{}\"{}",
                key, whyShort, backupKey, alreadyKept ? " (kept there before)" : "");
        } catch (const engine::KvStoreError& e) {
            repairFailed = true;
            engine::log::ErrorF("storage",
                                "the stored \"{}\" cannot be read whole ({}), and it could not be kept aside "
                                "({}); it stays as it is stored, and the run goes on with what could be read",
                                key, whyShort, e.what());
        }
        return salvaged;
    }

    T value{};
    bool loaded = false;
    std::string key;
    engine::KvStore* store;
    std::string backupKey;
    bool repairFailed = false;
};

}  // namespace game
