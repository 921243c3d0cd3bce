// The stored progress text as the game reads it from a real database file: damage is kept aside once
// and replaced by what still reads, a value of any type is kept as it was, and two game processes on
// one file lose no record.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/stages/storage.h"
#include "game/support/battle_test_support.h"
#include "support/raw_sql.h"

namespace {

namespace fs = std::filesystem;
using game::StageClearInfo;
using game::Storage;
using test_support::ErrorLog;

constexpr const char* kTextKey = "stage_progression_v1";
const std::string kTextBackup = std::string(kTextKey) + ".damaged";

// "kind/type:hex" of one row, read through a connection of its own.
std::string StoredTextRaw(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string out = "(absent)";
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT kind || '/' || typeof(value) || ':' || hex(value) FROM kv WHERE key = ?1",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

struct StoredText : ::testing::Test {
    fs::path dir;
    std::string path;
    std::unique_ptr<engine::KvStore> store;
    engine::Engine run;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "storedtext-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "progress.db").string();
        store = engine::KvStore::Open(path);
        Storage::Use(store.get());
    }
    void TearDown() override {
        Storage::Use(nullptr);
        store.reset();
        fs::remove_all(dir);
    }
    // A new launch of the game: the cache is dropped, the file kept.
    const game::StageProgression& NewRun() {
        Storage::Use(store.get());
        return Storage::GetStageProgression();
    }
    std::string Stored() const { return store->GetString(kTextKey, "(absent)"); }
};

TEST_F(StoredText, TheSameDamageIsKeptAsideOnceAndReplacedSoItIsNotFoundAgain) {
    store->SetString(kTextKey, "not json at all");
    {
        ErrorLog errors;
        EXPECT_TRUE(NewRun().Stages.empty());
        EXPECT_EQ(errors.Lines.size(), 1u);
        EXPECT_TRUE(errors.Contains(kTextBackup));
    }
    EXPECT_EQ(store->GetString(kTextBackup), "not json at all");
    EXPECT_EQ(Stored(), R"({"Stages":[]})") << "replaced by what could be read";
    {
        ErrorLog errors;
        EXPECT_TRUE(NewRun().Stages.empty());
        EXPECT_TRUE(errors.Lines.empty()) << "the next launch finds nothing damaged";
    }
    // The same damaged text back in place (an old copy of the file put back): still one backup.
    store->SetString(kTextKey, "not json at all");
    NewRun();
    EXPECT_FALSE(store->HasKey(kTextBackup + ".2"));
    EXPECT_EQ(Stored(), R"({"Stages":[]})");
    EXPECT_EQ(Storage::ProgressBackupKey(), kTextBackup);
    // Other damage is other text: a backup of its own.
    store->SetString(kTextKey, "{\"Stages\":[");
    NewRun();
    EXPECT_EQ(store->GetString(kTextBackup + ".2"), "{\"Stages\":[");
    EXPECT_EQ(store->GetString(kTextBackup), "not json at all");
}

TEST_F(StoredText, AValueOfAnyTypeIsKeptByteForByteBeforeItIsReplaced) {
    const char* values[] = {
        "1, 42",                                                 // an integer where the text was
        "0, 42",                                                 // an integer stored as one
        "1, x'00FF7B5D22'",                                      // a blob, not valid text
        "1, CAST('{\"Stages\":[{\"HpPercent\":80}]}' AS BLOB)",  // even a blob of good JSON
        "1, 2.5",                                                // a real
        "1, NULL",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        test_support::RawSql(
            path, "DELETE FROM kv; INSERT INTO kv VALUES ('" + std::string(kTextKey) + "', " + value + ")");
        const std::string before = StoredTextRaw(path, kTextKey);
        ErrorLog errors;
        EXPECT_TRUE(NewRun().Stages.empty());
        EXPECT_EQ(StoredTextRaw(path, kTextBackup), before);
        EXPECT_EQ(Stored(), R"({"Stages":[]})");
        EXPECT_TRUE(errors.Contains("not text"));
        Storage::StageClear(0, {60, 0, 0, 0, 0});
        EXPECT_EQ(StoredTextRaw(path, kTextBackup), before);
    }
}

TEST_F(StoredText, RecordsThatReadAreKeptInTheirPlaces) {
    struct Case {
        const char* text;
        std::vector<StageClearInfo> kept;
    };
    const Case cases[] = {
        // One wrong-typed member of the middle record: the stages around it stay cleared, and so does
        // it, with what of it reads.
        {R"({"Stages":[{"HpPercent":80,"BlueLevel":1},{"HpPercent":"7","BlueLevel":2},{"HpPercent":60}]})",
         {{80, 1, 0, 0, 0}, {0, 2, 0, 0, 0}, {60, 0, 0, 0, 0}}},
        {R"({"Stages":[{"HpPercent":80},17,{"HpPercent":60}]})", {{80, 0, 0, 0, 0}, {}, {60, 0, 0, 0, 0}}},
        // Damaged records at the end are dropped: nothing says their stages were cleared.
        {R"({"Stages":[{"HpPercent":80},{"HpPercent":60},{"HpPercent":"7"},"x"]})",
         {{80, 0, 0, 0, 0}, {60, 0, 0, 0, 0}}},
        {R"({"Stages":[{"HpPercent":99999999999}]})", {}},
        {R"({"Stages":{"HpPercent":80}})", {}},
        // Text that is not JSON has no records to read.
        {R"({"Stages":[{"HpPercent":80},{"HpPercent":70})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store->DeleteKey(kTextBackup);
        store->SetString(kTextKey, c.text);
        EXPECT_EQ(NewRun().Stages, c.kept);
        EXPECT_EQ(store->GetString(kTextBackup), c.text) << "the whole text is kept";
        EXPECT_EQ(NewRun().Stages, c.kept) << "and what was kept is what is stored now";
    }
}

// Text no JSON reader may take: nested past the limit, or a number past a double's range.
TEST_F(StoredText, TextTooDeepOrWithANumberPastAnyDoubleIsKeptAsideAndPlayGoesOn) {
    const std::string cases[] = {
        "{\"Stages\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
        R"({"Stages":[{"HpPercent":1e400}]})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        store->DeleteKey(kTextBackup);
        store->SetString(kTextKey, text);
        ErrorLog errors;
        EXPECT_TRUE(NewRun().Stages.empty());
        EXPECT_TRUE(store->GetString(kTextBackup) == text);
        Storage::StageClear(0, {55, 0, 0, 0, 0});
        EXPECT_EQ(NewRun().Stages, (std::vector<StageClearInfo>{{55, 0, 0, 0, 0}}));
    }
}

TEST_F(StoredText, AHugeDamagedTextGrowsNeitherTheStoreNorTheLogFromLaunchToLaunch) {
    const std::string huge = "{\"Stages\":[{\"HpPercent\":\"" + std::string(10 << 20, 'x') + "\"}]}";
    store->SetString(kTextKey, huge);
    std::vector<uintmax_t> sizes;
    size_t logged = 0;
    for (int launch = 0; launch < 3; ++launch) {
        ErrorLog errors;
        NewRun();
        for (const std::string& line : errors.Lines) logged += line.size();
        sizes.push_back(fs::file_size(path));
    }
    EXPECT_LT(logged, 1000u) << "the log quotes a short prefix only";
    EXPECT_EQ(sizes[1], sizes[2]);
    EXPECT_LT(sizes[2], sizes[0] + (1u << 20)) << "one backup, not one per launch";
    EXPECT_TRUE(store->GetString(kTextBackup) == huge);
    EXPECT_FALSE(store->HasKey(kTextBackup + ".2"));
}

TEST_F(StoredText, TwoProcessesOnOneFileLoseNoRecord) {
    struct Case {
        const char* name;
        std::vector<StageClearInfo> before;  // stored before either process starts
        int idxA;
        StageClearInfo clearA;
        int idxB;
        StageClearInfo clearB;
        std::vector<StageClearInfo> after;
    };
    const Case cases[] = {
        {"B read, A won stage 1, B won stage 2",
         {},
         0,
         {90, 1, 0, 0, 0},
         1,
         {70, 0, 2, 0, 0},
         {{90, 1, 0, 0, 0}, {70, 0, 2, 0, 0}}},
        {"both won the same stage: the best of both",
         {{50, 0, 0, 0, 0}},
         0,
         {90, 1, 0, 0, 0},
         0,
         {60, 0, 3, 0, 0},
         {{90, 0, 3, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteKey(kTextKey);
        NewRun();
        for (size_t i = 0; i < c.before.size(); ++i) Storage::StageClear(int(i), c.before[i]);
        auto fileA = engine::KvStore::Open(path);
        auto fileB = engine::KvStore::Open(path);
        {
            engine::Engine processB;
            Storage::Use(fileB.get());
            EXPECT_EQ(Storage::GetStageProgression().Stages, c.before);  // B reads
            {
                engine::Engine processA;
                Storage::Use(fileA.get());
                Storage::StageClear(c.idxA, c.clearA);  // A wins and stores
            }
            Storage::StageClear(c.idxB, c.clearB);  // B wins and stores
            EXPECT_EQ(Storage::GetStageProgression().Stages, c.after) << "B's run sees A's record too";
        }
        EXPECT_EQ(NewRun().Stages, c.after);
    }
}

// Two real processes clearing stages on one file at once, at random moments: every clear either of
// them stored is in the file afterwards, with at least its hit points.
TEST_F(StoredText, TwoProcessesClearingAtOnceLoseNoRecord) {
    constexpr int kTrials = 24;
    constexpr int kClearsEach = 4;
    int trialsWithALoss = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        store->DeleteKey(kTextKey);
        int pipes[2][2];
        pid_t children[2];
        for (int p = 0; p < 2; ++p) {
            ASSERT_EQ(pipe(pipes[p]), 0);
            children[p] = fork();
            ASSERT_GE(children[p], 0);
            if (children[p] == 0) {
                close(pipes[p][0]);
                try {
                    std::mt19937 rng(unsigned(trial * 2 + p));
                    auto file = engine::KvStore::Open(path);
                    engine::Engine process;
                    Storage::Use(file.get());
                    Storage::GetStageProgression();
                    for (int i = 0; i < kClearsEach; ++i) {
                        usleep(useconds_t(rng() % 3000));
                        // The live stage as this process sees it, which the other may have cleared.
                        const int idx = int(Storage::GetStageProgression().Stages.size());
                        const int hp = int(rng() % 100) + 1;
                        Storage::StageClear(idx, {hp, 0, 0, 0, 0});
                        const int record[2] = {idx, hp};
                        if (write(pipes[p][1], record, sizeof record) != sizeof record) _exit(3);
                    }
                } catch (...) {
                    _exit(2);
                }
                _exit(0);
            }
            close(pipes[p][1]);
        }
        std::vector<std::pair<int, int>> stored;
        for (int p = 0; p < 2; ++p) {
            int record[2];
            while (read(pipes[p][0], record, sizeof record) == sizeof record)
                stored.emplace_back(record[0], record[1]);
            close(pipes[p][0]);
            int status = 0;
            ASSERT_EQ(waitpid(children[p], &status, 0), children[p]);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        EXPECT_EQ(stored.size(), size_t(2 * kClearsEach));
        const game::StageProgression& after = NewRun();
        bool lost = false;
        for (const auto& [idx, hp] : stored) {
            if (size_t(idx) >= after.Stages.size() || after.Stages[size_t(idx)].HpPercent < hp) lost = true;
        }
        trialsWithALoss += lost;
    }
    EXPECT_EQ(trialsWithALoss, 0) << "of " << kTrials << " trials";
}

}  // namespace
