#include "engine/storage/kv_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kill_on_write.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

class KvStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "kvstore-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string DbPath(const std::string& name = "store.db") const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(KvStoreTest, RoundTripsIntsAndStringsAndTellsKindsApart) {
    auto store = KvStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins", 7), 7);
    EXPECT_EQ(store->GetString("name", "none"), "none");

    store->SetInt("coins", -9'000'000'000'123LL);
    store->SetString("name", std::string("pa\0w", 4));
    EXPECT_TRUE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins"), -9'000'000'000'123LL);
    EXPECT_EQ(store->GetString("name"), std::string("pa\0w", 4));

    // The wrong kind of read gets the caller's default, not a converted value.
    EXPECT_EQ(store->GetString("coins", "dflt"), "dflt");
    EXPECT_EQ(store->GetInt("name", 42), 42);

    // Overwriting with the other kind replaces the value and its kind.
    store->SetString("coins", "12");
    EXPECT_EQ(store->GetInt("coins", -1), -1);
    EXPECT_EQ(store->GetString("coins"), "12");

    store->DeleteKey("coins");
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetString("coins", "gone"), "gone");
    store->DeleteKey("never-set");
    EXPECT_TRUE(store->HasKey("name"));
}

TEST_F(KvStoreTest, ValuesPersistAcrossCloseAndReopen) {
    const std::string path = DbPath();
    EXPECT_FALSE(fs::exists(path));
    {
        auto store = KvStore::Open(path);
        EXPECT_EQ(store->Path(), path);
        store->SetInt("level", 12);
        store->SetString("lang", "ja");
        store->SetInt("deleted", 1);
        store->DeleteKey("deleted");
    }
    EXPECT_TRUE(fs::exists(path));
    // A rollback journal is gone once every commit has finished.
    EXPECT_FALSE(fs::exists(path + "-journal"));
    auto store = KvStore::Open(path);
    EXPECT_EQ(store->GetInt("level"), 12);
    EXPECT_EQ(store->GetString("lang"), "ja");
    EXPECT_FALSE(store->HasKey("deleted"));
}

TEST_F(KvStoreTest, UnicodeKeysAndValuesSurviveReopen) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"名前", "ちぇいんぱう"},
        {"emoji", "\xF0\x9F\x90\xBE paw \xF0\x9F\x8C\x88"},
        {"mixed-ß", "Ærøskøbing — ½ ∑ 𝄞"},
        {"empty", ""},
    };
    const std::string path = DbPath();
    {
        auto store = KvStore::Open(path);
        for (const auto& [key, value] : cases) store->SetString(key, value);
    }
    auto store = KvStore::Open(path);
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetString(key, "<missing>"), value) << key;
    }
}

// Each generation's value is long enough that its commit spans many pages, and every byte says which
// generation it belongs to, so a mixed or cut-short value cannot pass for a whole one.
std::string GenerationValue(int generation) {
    constexpr size_t kSize = 3 * 1024 * 1024;
    std::string value = "gen" + std::to_string(generation) + ":";
    value.append(kSize - value.size(), static_cast<char>('a' + generation % 26));
    return value;
}

int GenerationOf(const std::string& value) {
    if (value.rfind("gen", 0) != 0) return -1;
    size_t colon = value.find(':');
    if (colon == std::string::npos) return -1;
    return std::stoi(value.substr(3, colon - 3));
}

// The child writes ever newer generations and reports each finished commit through the pipe until its
// file layer kills it at a chosen write: inside the journal, or part-way through overwriting the
// database pages. Reopening must find the last reported generation, whole.
TEST_F(KvStoreTest, WriterKilledMidCommitLeavesTheLastCommittedValueWhole) {
    using testing_support::WriteTarget;
    const std::string path = DbPath();
    {
        auto store = KvStore::Open(path);
        store->SetInt("early-int", 31337);
        store->SetString("early-string", "kept");
        store->SetString("big", GenerationValue(0));
    }

    struct Case {
        WriteTarget target;
        int writeNumber;
    };
    // One generation overwrites about 770 database pages, so 1100 lands inside the second commit.
    const std::vector<Case> cases = {
        {WriteTarget::OtherFiles, 300},
        {WriteTarget::MainDatabase, 1},
        {WriteTarget::MainDatabase, 400},
        {WriteTarget::MainDatabase, 1100},
    };
    constexpr int kMaxGenerations = 8;
    int committed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kill at write " << c.writeNumber << " of "
                     << (c.target == WriteTarget::MainDatabase ? "the database" : "the journal"));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int firstGeneration = committed + 1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            testing_support::KillOnWrite(c.target, c.writeNumber);
            try {
                auto store = KvStore::Open(path);
                // Bounded, so a kill point that is never reached fails the test instead of hanging it.
                for (int g = firstGeneration; g < firstGeneration + kMaxGenerations; ++g) {
                    store->SetString("big", GenerationValue(g));
                    char done = 1;
                    if (write(fds[1], &done, 1) != 1) _exit(3);
                }
            } catch (...) {
                _exit(2);
            }
            _exit(4);
        }
        close(fds[1]);
        int reports = 0;
        char byte;
        while (read(fds[0], &byte, 1) == 1) ++reports;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended with status " << status;
        // Killed while overwriting database pages, the journal holding the old pages must be there.
        const bool hotJournal = c.target == WriteTarget::MainDatabase;
        if (hotJournal) {
            EXPECT_TRUE(fs::exists(path + "-journal"));
        }

        committed += reports;
        auto store = KvStore::Open(path);
        const std::string big = store->GetString("big");
        EXPECT_EQ(GenerationOf(big), committed);
        ASSERT_TRUE(big == GenerationValue(committed)) << "the value is not whole";
        EXPECT_EQ(store->GetInt("early-int"), 31337);
        EXPECT_EQ(store->GetString("early-string"), "kept");
        if (hotJournal) {
            EXPECT_FALSE(fs::exists(path + "-journal")) << "reopening should roll it back";
        }
    }
    EXPECT_GE(committed, 1) << "no kill point came after a finished commit";
}

TEST_F(KvStoreTest, UnusableFilesAreReportedAndLeftByteIdentical) {
    // A real store whose table pages are then overwritten: SQLite still recognises the header.
    const std::string damaged = DbPath("damaged.db");
    {
        auto store = KvStore::Open(damaged);
        for (int i = 0; i < 40; ++i) store->SetString("key" + std::to_string(i), std::string(1000, 'x'));
    }
    std::string bytes = ReadBytes(damaged);
    ASSERT_GT(bytes.size(), 4 * 4096u);
    const std::string noise = RandomBytes(bytes.size() - 4096 * 2, 11);
    bytes.replace(4096 * 2, noise.size(), noise);
    WriteBytes(damaged, bytes);

    const std::string garbage = DbPath("garbage.db");
    WriteBytes(garbage, RandomBytes(8192, 5));
    const std::string text = DbPath("notes.db");
    WriteBytes(text, "these are not the settings you are looking for\n");

    struct Case {
        std::string path;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {garbage, "not a SQLite database"},
        {text, "not a SQLite database"},
        {damaged, "damaged"},
    };
    for (const Case& c : cases) {
        const std::string before = ReadBytes(c.path);
        try {
            KvStore::Open(c.path);
            ADD_FAILURE() << c.path << " opened without complaint";
        } catch (const KvStoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
        EXPECT_TRUE(ReadBytes(c.path) == before) << c.path << " was modified";
        EXPECT_FALSE(fs::exists(c.path + "-journal")) << c.path;
    }
}

TEST_F(KvStoreTest, PathsThatCannotHoldAStoreAreReported) {
    const std::string missingDir = (dir_ / "no-such-dir" / "store.db").string();
    const std::string aDirectory = (dir_ / "sub").string();
    fs::create_directory(aDirectory);
    for (const std::string& path : {missingDir, aDirectory}) {
        try {
            KvStore::Open(path);
            ADD_FAILURE() << path << " opened without complaint";
        } catch (const KvStoreError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(missingDir));
    EXPECT_TRUE(fs::is_directory(aDirectory));
}

// The browser copies the store's file to lasting storage when told that a write was committed: the
// listener must hear of every write, each once, and only after another reader can see it.
TEST_F(KvStoreTest, TellsTheCommitListenerAfterEachWriteIsVisibleToOtherReaders) {
    auto store = KvStore::Open(DbPath());
    auto reader = KvStore::Open(DbPath());
    std::vector<std::string> seen;  // what a second connection reads at each call
    store->SetCommitListener([&] { seen.push_back(reader->GetString("name", "<absent>")); });
    struct Write {
        std::function<void(KvStore&)> run;
        std::string visible;
    };
    const std::vector<Write> writes = {
        {[](KvStore& s) { s.SetString("name", "paw"); }, "paw"},
        {[](KvStore& s) { s.SetInt("coins", 3); }, "paw"},
        {[](KvStore& s) { s.SetString("name", "claw"); }, "claw"},
        {[](KvStore& s) { s.DeleteKey("name"); }, "<absent>"},
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        writes[i].run(*store);
        ASSERT_EQ(seen.size(), i + 1) << "write " << i;
        EXPECT_EQ(seen[i], writes[i].visible) << "write " << i;
    }
    // Reads commit nothing.
    store->GetString("name");
    store->HasKey("coins");
    EXPECT_EQ(seen.size(), writes.size());
    // Writes inside a transaction are on the file only once it commits, and only then is it told;
    // one rolled back tells nothing.
    {
        KvStore::Transaction merge(*store);
        store->SetString("name", "whisker");
        store->SetInt("coins", 5);
        EXPECT_EQ(seen.size(), writes.size());
        merge.Commit();
    }
    ASSERT_EQ(seen.size(), writes.size() + 1);
    EXPECT_EQ(seen.back(), "whisker");
    {
        KvStore::Transaction abandoned(*store);
        store->SetString("name", "tail");
    }
    EXPECT_EQ(seen.size(), writes.size() + 1);
    EXPECT_EQ(reader->GetString("name"), "whisker");
    // Without a listener the store writes as before.
    store->SetCommitListener(nullptr);
    store->SetInt("coins", 4);
    EXPECT_EQ(seen.size(), writes.size() + 1);
    EXPECT_EQ(reader->GetInt("coins"), 4);
}

}  // namespace
}  // namespace engine
