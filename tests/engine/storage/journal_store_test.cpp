/*
 * Checks an append-only row store kept in a file: rows go in through Append, come back through
 * ReadAfter in id order, and leave through DeleteUpTo or an optional bound on Append. The helpers
 * build predictable rows and read or write whole files, so tests can damage a store and compare
 * its bytes before and after. Tests that check persistence, damage or visibility to others close
 * the store first or open a second one on the same file.
 */
#include "engine/storage/journal_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string JournalTestBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void JournalTestWrite(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string JournalTestNoise(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

const std::vector<std::string> kJournalTestFields = {"kind", "text"};

// Row i gets time 1000 + i, kind "k" plus i, and a text with a zero byte inside: row 0 holds the
// four bytes t, NUL, x, 0. A store that treated fields as C strings would cut that text to "t" and
// fail the comparison. The id is passed as 0, and the tests use the ids that ReadAfter returns.
std::vector<JournalStoreRow> JournalTestRows(int first, int count) {
    std::vector<JournalStoreRow> rows;
    for (int i = first; i < first + count; ++i)
        rows.push_back({0, 1000.0 + i, {"k" + std::to_string(i), std::string("t\0x", 3) + std::to_string(i)}});
    return rows;
}

class JournalStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "journalstore-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const std::string& name = "journal.db") const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(JournalStoreTest, KeepsRowsInOrderAcrossReopeningAndReadsAfterAnId) {
    {
        auto store = JournalStore::Open(File(), "rows", kJournalTestFields);
        store->Append(JournalTestRows(0, 3));
        store->Append(JournalTestRows(3, 2));
    }
    auto store = JournalStore::Open(File(), "rows", kJournalTestFields);
    const auto all = store->ReadAfter(0, -1);
    ASSERT_EQ(all.size(), 5u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_DOUBLE_EQ(all[i].Time, 1000.0 + double(i));
        EXPECT_EQ(all[i].Fields, JournalTestRows(int(i), 1)[0].Fields);
        if (i) {
            EXPECT_GT(all[i].Id, all[i - 1].Id);
        }
    }
    // The id given is excluded and the limit is 2, so of rows 0 to 4 this yields rows 2 and 3. A
    // limit of -1, as above, returns all rows.
    const auto some = store->ReadAfter(all[1].Id, 2);
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].Id, all[2].Id);
    EXPECT_EQ(some[1].Id, all[3].Id);
    EXPECT_EQ(store->RowCount(), 5);
}

TEST_F(JournalStoreTest, DeletesUpToAnIdAndKeepsTheRest) {
    auto store = JournalStore::Open(File(), "rows", kJournalTestFields);
    store->Append(JournalTestRows(0, 6));
    const auto all = store->ReadAfter(0, -1);
    // The bound is inclusive: the row with this id goes too, leaving rows 4 and 5 of 0 to 5.
    store->DeleteUpTo(all[3].Id);
    const auto left = store->ReadAfter(0, -1);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Id, all[4].Id);
    EXPECT_EQ(left[1].Fields, all[5].Fields);
    // Ids are never given again, so a reader's "after" stays meaningful.
    store->DeleteUpTo(all[5].Id);
    // The table is empty here, so an id worked out from the rows still present would start over;
    // the new one must still exceed the last id deleted.
    store->Append(JournalTestRows(6, 1));
    EXPECT_GT(store->ReadAfter(0, -1).at(0).Id, all[5].Id);
}

TEST_F(JournalStoreTest, KeepsAtMostTheBoundDroppingTheOldest) {
    auto store = JournalStore::Open(File(), "rows", kJournalTestFields);
    struct Case {
        int append;
        int64_t bound;
        int64_t rowsAfter;
        std::string oldestKind;
    };
    // Appends accumulate from row 0 on: 3, then 4 (7 made), then 5 (12 made).
    const std::vector<Case> cases = {{3, 5, 3, "k0"}, {4, 5, 5, "k2"}, {5, 4, 4, "k8"}};
    int made = 0;
    for (const Case& c : cases) {
        // The bound applies after the new rows are in. With 3 rows and a bound of 5 nothing is
        // dropped; 4 more make 7, so k0 and k1 go; 5 more make 10 present, and a bound of 4 keeps
        // k8 to k11.
        store->Append(JournalTestRows(made, c.append), c.bound);
        made += c.append;
        EXPECT_EQ(store->RowCount(), c.rowsAfter);
        EXPECT_EQ(store->ReadAfter(0, 1).at(0).Fields[0], c.oldestKind);
    }
}

TEST_F(JournalStoreTest, RefusesARowOfTheWrongShapeWithNothingAppended) {
    auto store = JournalStore::Open(File(), "rows", kJournalTestFields);
    auto rows = JournalTestRows(0, 3);
    // The faulty row is the last of three, so a count of 0 shows that the two good rows before it
    // were not kept either.
    rows[2].Fields.pop_back();
    EXPECT_THROW(store->Append(rows), JournalStoreError);
    EXPECT_EQ(store->RowCount(), 0);
}

TEST_F(JournalStoreTest, RefusesDamagedAndForeignFilesByNameAndLeavesThemAsTheyAre) {
    const std::string damaged = File("damaged.db");
    {
        auto store = JournalStore::Open(damaged, "rows", kJournalTestFields);
        for (int i = 0; i < 40; ++i) store->Append({{0, 1.0, {"k", std::string(1000, 'x')}}});
    }
    // A write-ahead log left beside the file could supply intact pages in place of the damaged
    // ones, so the main file has to stand alone. Removing a file that is not there is no error.
    fs::remove(damaged + "-wal");
    fs::remove(damaged + "-shm");
    std::string bytes = JournalTestBytes(damaged);
    ASSERT_GT(bytes.size(), 4 * 4096u);
    // The first two 4096-byte pages stay intact, so the file still begins as a SQLite database and
    // the damage lies further in, unlike the garbage file below, which is noise from its first
    // byte.
    const std::string noise = JournalTestNoise(bytes.size() - 4096 * 2, 17);
    bytes.replace(4096 * 2, noise.size(), noise);
    JournalTestWrite(damaged, bytes);

    const std::string garbage = File("garbage.db");
    JournalTestWrite(garbage, JournalTestNoise(8192, 3));
    const std::string foreign = File("foreign.db");
    // This is a healthy journal with the same table name; only its field list differs. The
    // temporary store closes at the end of the statement, before the bytes are read.
    JournalStore::Open(foreign, "rows", {"other"})->Append({{0, 1.0, {"theirs"}}});

    struct Case {
        std::string path;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {garbage, "not a database"}, {damaged, "damaged"}, {foreign, "other fields"}};
    for (const Case& c : cases) {
        const std::string before = JournalTestBytes(c.path);
        try {
            JournalStore::Open(c.path, "rows", kJournalTestFields);
            ADD_FAILURE() << c.path << " opened without complaint";
        } catch (const JournalStoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
        EXPECT_TRUE(JournalTestBytes(c.path) == before) << c.path << " was modified";
    }
    EXPECT_EQ(JournalStore::Open(foreign, "rows", {"other"})->ReadAfter(0, -1).at(0).Fields[0], "theirs");
}

// The browser copies the journal's file to lasting storage when told that rows were committed: each
// append and delete is heard once, after another reader sees it; a refused append is not heard.
TEST_F(JournalStoreTest, TellsTheCommitListenerAfterEachCommittedChangeOnly) {
    auto store = JournalStore::Open(File(), "rows", kJournalTestFields);
    auto reader = JournalStore::Open(File(), "rows", kJournalTestFields);
    std::vector<int64_t> seen;  // the rows a second connection counts at each call
    // Counting through the second connection records what others can see at the moment of the
    // call; a call made before the commit would record the old count.
    store->SetCommitListener([&] { seen.push_back(reader->RowCount()); });
    store->Append(JournalTestRows(0, 3));
    store->Append(JournalTestRows(3, 4), 5);
    auto wrong = JournalTestRows(7, 2);
    wrong[1].Fields.pop_back();
    EXPECT_THROW(store->Append(wrong), JournalStoreError);
    store->DeleteUpTo(store->ReadAfter(0, 1).at(0).Id);
    // The first append shows 3 rows. The second makes 7 and trims to 5, yet is heard once, with
    // the trimming already done. The refused append adds no entry, and deleting up to the oldest
    // id leaves 4.
    EXPECT_EQ(seen, (std::vector<int64_t>{3, 5, 4}));
}

}  // namespace
}  // namespace engine
