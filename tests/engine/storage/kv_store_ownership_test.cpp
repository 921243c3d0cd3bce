// Which files the store takes as its own, what it never writes into, and the typed copies, salvage
// reads and transactions the game's progress relies on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/kv_store.h"
#include "support/raw_sql.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string OwnershipReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void OwnershipWriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One value of the file, as "type:hex bytes".
std::string RawValue(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    // This stays the answer when the file cannot be opened or has no kv table, as well as when the
    // key is missing. A row holding NULL is different: it gives "null:".
    std::string out = "(absent)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The type prefix is needed because hex() works on the text form of a number: integer 42
        // gives "integer:3432" and text '42' gives "text:3432".
        if (sqlite3_prepare_v2(db, "SELECT typeof(value) || ':' || hex(value) FROM kv WHERE key = ?1", -1,
                               &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        // The statement has to be finalized before the close, which otherwise refuses with a busy
        // error. Finalizing a null statement does nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Reads the application id straight from the SQLite header, where it is a big-endian 32-bit number
// at offset 68; 1234 is stored as 00 00 04 D2. A file too short to hold it gives 0, the same as an
// unmarked database. Going by the raw bytes shows what is in the file itself, so callers close the
// store first.
int32_t RawApplicationId(const std::string& path) {
    const std::string bytes = OwnershipReadBytes(path);
    if (bytes.size() < 72) return 0;
    // The step through uint8_t stops a byte of 0x80 or more from being sign-extended and spoiling
    // the bits above it.
    auto b = [&](int i) { return uint32_t(uint8_t(bytes[size_t(i)])); };
    return int32_t(b(68) << 24 | b(69) << 16 | b(70) << 8 | b(71));
}

class KvStoreOwnership : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "kvown-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(KvStoreOwnership, FilesOfOtherProgramsAreRefusedAndNeverWritten) {
    struct Case {
        const char* name;
        const char* sql;
        KvStoreError::Kind kind;
    };
    // The first file is refused for its mark, the others for their tables, since they carry no
    // mark. In the last one kv has exactly the shape accepted in the next test, so the extra table
    // alone is the reason for refusal.
    const Case cases[] = {
        {"marked by another program", "PRAGMA application_id = 1234; CREATE TABLE kv (key, kind, value);",
         KvStoreError::Kind::Foreign},
        {"another program's tables",
         "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); "
         "INSERT INTO notes (body) VALUES ('remember the milk');",
         KvStoreError::Kind::OtherTables},
        {"a key-value table of another shape",
         "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT); "
         "INSERT INTO kv VALUES ('a', 'b');",
         KvStoreError::Kind::OtherTables},
        {"our table beside another's",
         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value); "
         "CREATE TABLE extra (x);",
         KvStoreError::Kind::OtherTables},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".db");
        test_support::RawSql(path, c.sql);
        const std::string before = OwnershipReadBytes(path);
        try {
            KvStore::Open(path);
            ADD_FAILURE() << "opened without complaint";
        } catch (const KvStoreError& e) {
            EXPECT_EQ(int(e.kind), int(c.kind)) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing both files' binary contents.
        EXPECT_TRUE(OwnershipReadBytes(path) == before) << "the file was written into";
        EXPECT_FALSE(fs::exists(path + "-journal"));
    }
}

TEST_F(KvStoreOwnership, NewStoresAreMarkedAndUnmarkedStoresOfOurShapeAreTakenAndMarked) {
    const std::string fresh = Path("fresh.db");
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its header is read.
    KvStore::Open(fresh)->SetInt("n", 1);
    EXPECT_EQ(RawApplicationId(fresh), KvStore::kApplicationId);

    // As the game wrote them before it marked its files.
    const std::string old = Path("old.db");
    test_support::RawSql(old,
           "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value); "
           "INSERT INTO kv VALUES ('stage', 1, '{\"Stages\":[]}'), ('coins', 0, 12);");
    ASSERT_EQ(RawApplicationId(old), 0);
    {
        auto store = KvStore::Open(old);
        EXPECT_EQ(store->GetString("stage"), "{\"Stages\":[]}");
        EXPECT_EQ(store->GetInt("coins"), 12);
    }
    EXPECT_EQ(RawApplicationId(old), KvStore::kApplicationId);
    // By now the file carries the mark, so this open covers a marked store, where the one above
    // covered an unmarked one.
    EXPECT_EQ(KvStore::Open(old)->GetInt("coins"), 12);
}

TEST_F(KvStoreOwnership, ValuesOfAnyTypeAreCopiedAndComparedByteForByte) {
    const std::string path = Path("typed.db");
    // Lets the store create and mark the file, then closes it, so that the rows added by hand land
    // in a table of the right shape.
    KvStore::Open(path)->SetString("seed", "x");
    // Written by hand, as a damaged or edited file may hold them.
    test_support::RawSql(path,
           "INSERT INTO kv VALUES ('int', 1, 42), ('blob', 1, x'00FF7B22'), ('real', 1, 2.5), "
           "('text', 1, 'abc'), ('null', 1, NULL), ('int-as-int', 0, 42)");
    auto store = KvStore::Open(path);
    for (const char* key : {"int", "blob", "real", "text", "null", "int-as-int"}) {
        SCOPED_TRACE(key);
        const std::string copy = std::string(key) + ".copy";
        store->CopyValue(key, copy);
        // RawValue reads through its own connection and shows type and bytes but not the kind
        // column; SameValue on the next line covers the kind as well.
        EXPECT_EQ(RawValue(path, copy), RawValue(path, key));
        EXPECT_TRUE(store->SameValue(key, copy));
        EXPECT_EQ(store->HoldsText(key), std::string(key) == "text");
    }
    // Both rows hold integer 42, but one has kind 1, the kind of strings, and the other kind 0,
    // the kind of integers.
    EXPECT_FALSE(store->SameValue("int", "int-as-int")) << "the kinds differ";
    EXPECT_FALSE(store->SameValue("int", "real"));
    // SetString stores kind 1, the same as the row "int", so the two differ only in the type of
    // the stored value.
    store->SetString("text-42", "42");
    EXPECT_FALSE(store->SameValue("int", "text-42")) << "text and integer are not the same value";
    EXPECT_FALSE(store->SameValue("int", "absent"));
    EXPECT_THROW(store->CopyValue("absent", "to"), KvStoreError);
    // The failed copy must not leave an empty or NULL row under the target key.
    EXPECT_FALSE(store->HasKey("to"));
}

TEST_F(KvStoreOwnership, SalvageReadsTheRowsOnBothSidesOfADamagedPageAndNeverWritesTheFile) {
    const std::string path = Path("damaged.db");
    {
        auto store = KvStore::Open(path);
        store->SetString("wanted", "the progress");
        for (int i = 0; i < 60; ++i)
            store->SetString("row" + std::to_string(100 + i), std::string(900, char('a' + i % 26)));
        store->SetInt("last", 7);
    }
    std::string bytes = OwnershipReadBytes(path);
    const size_t pageSize = 4096;
    ASSERT_GT(bytes.size(), 12 * pageSize);
    // A page in the middle of the table's leaves, away from the first and last rows.
    // Each row's key and value lie side by side in the table's leaf (the key alone is in the index).
    const size_t rowPage = bytes.find("row130" + std::string(8, 'e')) / pageSize;
    // If the rows read back later shared the damaged page, the test would be asking for data it
    // had destroyed itself; these two checks stop it first.
    ASSERT_NE(rowPage, bytes.find("wantedthe progress") / pageSize);
    ASSERT_NE(rowPage, bytes.rfind("last") / pageSize);
    std::mt19937 rng(3);
    for (size_t i = rowPage * pageSize; i < (rowPage + 1) * pageSize; ++i) bytes[i] = char(rng() & 0xff);
    OwnershipWriteBytes(path, bytes);
    // An ordinary open must refuse this file, or the salvage below would prove nothing.
    ASSERT_THROW(KvStore::Open(path), KvStoreError);

    auto into = KvStore::OpenInMemory();
    const KvSalvage found = into->SalvageFrom(path, {"wanted"});
    EXPECT_FALSE(found.complete);
    EXPECT_FALSE(found.problem.empty());
    EXPECT_EQ(into->GetString("wanted"), "the progress");
    EXPECT_EQ(into->GetInt("last"), 7);
    // The file held 62 rows: wanted, last and 60 fillers. A 4096-byte page has room for only about
    // four fillers of 900 bytes, so most rows should survive, while a count of 62 would mean that
    // nothing was lost. The lower limit leaves some slack for how the rows fall on pages.
    EXPECT_GT(found.rowsCopied, 40);
    EXPECT_LT(found.rowsCopied, 62);
    EXPECT_TRUE(OwnershipReadBytes(path) == bytes);

    // What cannot be read at all copies nothing, and says why.
    OwnershipWriteBytes(Path("noise.db"), std::string(8192, 'z'));
    const KvSalvage none = into->SalvageFrom(Path("noise.db"), {"wanted"});
    // The target still holds the rows from the first salvage, so the count covers this call alone.
    EXPECT_EQ(none.rowsCopied, 0);
    EXPECT_FALSE(none.problem.empty());
}

TEST_F(KvStoreOwnership, ATransactionCommitsWholeOrNotAtAll) {
    const std::string path = Path("tx.db");
    auto store = KvStore::Open(path);
    store->SetString("a", "old");
    {
        // Leaving the scope without Commit undoes both writes: the changed key returns to its old
        // value and the new key disappears.
        KvStore::Transaction tx(*store);
        store->SetString("a", "new");
        store->SetString("b", "new");
    }  // not committed
    EXPECT_EQ(store->GetString("a"), "old");
    EXPECT_FALSE(store->HasKey("b"));
    {
        KvStore::Transaction tx(*store);
        EXPECT_THROW(KvStore::Transaction{*store}, KvStoreError) << "transactions do not nest";
        store->SetString("a", "new");
        // The refused inner transaction must leave the outer one usable, so this commit still has
        // to take effect; the read through a fresh connection below confirms it.
        tx.Commit();
    }
    EXPECT_EQ(KvStore::Open(path)->GetString("a"), "new");

    // While one connection holds the write lock, another's transaction cannot start.
    auto other = KvStore::Open(path);
    // No write follows, so the refusal below shows that a transaction takes the write lock when it
    // is constructed. It is declared after both stores and so ends before they are destroyed.
    KvStore::Transaction held(*store);
    try {
        KvStore::Transaction refused(*other);
        ADD_FAILURE() << "two write transactions at once";
    } catch (const KvStoreError& e) {
        EXPECT_EQ(int(e.kind), int(KvStoreError::Kind::Busy)) << e.what();
    }
}

}  // namespace
}  // namespace engine
