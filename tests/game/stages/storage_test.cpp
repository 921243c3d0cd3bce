/*
 * Checks how won stages are saved as a JSON document in a key-value store and read back.
 * Storage::Use names the store and drops the cached progress, the first GetStageProgression after
 * it reads the document, and StageClear merges a result into the cache and writes the whole list
 * again. Store and cache belong to an engine, so an engine must be alive before any of these
 * calls, and the store must stay open as long as it is in use. The last test takes the full path,
 * from a won battle through a database file to a second run.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/stages/storage.h"
#include "game/stages/storage_test.h"
#include "game/support/battle_test_support.h"

using game::StageClearInfo;
using game::Storage;
using test_support::ErrorLog;

namespace {

// Spelled out here instead of taken from the game, so that a changed key fails these tests:
// progress saved under the old key would no longer be found.
constexpr const char* kKey = "stage_progression_v1";

// Googletest builds a new fixture for each test, so each starts with an empty store. The store is
// declared before the engine and so outlives it, since Storage holds only a plain pointer to it.
struct StoreFixture : ::testing::Test {
    std::unique_ptr<engine::KvStore> store = engine::KvStore::OpenInMemory();
    engine::Engine run;  // holds the store in use and the cached progress
    void SetUp() override { Storage::Use(store.get()); }
    // Starts over as a new run of the game would: the cache is dropped, the store kept.
    void NewRun() { Storage::Use(store.get()); }
    // Reads the store directly, past the cache, to show what was really written.
    std::string Stored() const { return store->GetString(kKey); }
};

using ProgressStorage = StoreFixture;

TEST_F(ProgressStorage, AFirstRunHasNoProgressAndWritesNothing) {
    EXPECT_TRUE(Storage::GetStageProgression().Stages.empty());
    EXPECT_FALSE(store->HasKey(kKey));
}

// Compared as text because saves already written depend on these member names. The initialiser
// order is HpPercent, Blue, Purple, Yellow, Green, so {80, 1, 0, 2, 0} has YellowLevel 2. The
// second clear, at index 1 with one stage stored, is added at the end.
TEST_F(ProgressStorage, AFirstClearStoresExactlyThisDocument) {
    Storage::StageClear(0, {80, 1, 0, 2, 0});
    EXPECT_EQ(
        Stored(),
        R"({"Stages":[{"HpPercent":80,"BlueLevel":1,"PurpleLevel":0,"YellowLevel":2,"GreenLevel":0}]})");
    Storage::StageClear(1, {100, 0, 3, 0, 4});
    EXPECT_EQ(Stored(),
              R"({"Stages":[{"HpPercent":80,"BlueLevel":1,"PurpleLevel":0,"YellowLevel":2,"GreenLevel":0},)"
              R"({"HpPercent":100,"BlueLevel":0,"PurpleLevel":3,"YellowLevel":0,"GreenLevel":4}]})");
}

// The percentage keeps its best value while the levels come from the latest clear, even a worse
// one: 80 followed by 50 with levels 0, 3, 0, 1 gives 80 with 0, 3, 0, 1. An index equal to the
// number of stored stages appends, and a lower one changes that record alone.
TEST_F(ProgressStorage, MergeRules) {
    struct Case {
        const char* name;
        std::vector<StageClearInfo> before;
        int idx;
        StageClearInfo clear;
        std::vector<StageClearInfo> after;
    };
    const Case cases[] = {
        {"a lower percentage keeps the best and takes the new levels",
         {{80, 1, 0, 2, 0}},
         0,
         {50, 0, 3, 0, 1},
         {{80, 0, 3, 0, 1}}},
        {"a higher percentage replaces it", {{80, 1, 0, 2, 0}}, 0, {95, 1, 1, 1, 1}, {{95, 1, 1, 1, 1}}},
        {"the live stage is appended",
         {{80, 1, 0, 2, 0}},
         1,
         {10, 0, 0, 0, 0},
         {{80, 1, 0, 2, 0}, {10, 0, 0, 0, 0}}},
        {"an earlier stage in the middle",
         {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}},
         1,
         {0, 9, 9, 9, 9},
         {{1, 0, 0, 0, 0}, {2, 9, 9, 9, 9}, {3, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both steps are needed: deleting the key leaves the cached stages of the case before, and
        // dropping the cache alone would read them back from the store.
        store->DeleteKey(kKey);
        NewRun();
        // The starting list is built through StageClear itself, in rising order, because each
        // index may be at most the number of stages stored so far.
        for (size_t i = 0; i < c.before.size(); ++i) Storage::StageClear(int(i), c.before[i]);
        Storage::StageClear(c.idx, c.clear);
        EXPECT_EQ(Storage::GetStageProgression().Stages, c.after);
        NewRun();  // and the stored text says the same
        EXPECT_EQ(Storage::GetStageProgression().Stages, c.after);
    }
}

TEST_F(ProgressStorage, AnIndexPastTheLiveStageFailsAndWritesNothing) {
    Storage::StageClear(0, {80, 1, 0, 2, 0});
    const std::string before = Stored();
    // With one stage stored, 0 and 1 are the valid indices. 2 is the first that would leave a gap,
    // and -1 covers the lower end.
    for (int idx : {2, 7, -1}) {
        try {
            Storage::StageClear(idx, {100, 0, 0, 0, 0});
            ADD_FAILURE() << "no error for " << idx;
        } catch (const game::StorageError& e) {
            EXPECT_STREQ(e.what(), "invalid stage idx");
        }
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(Storage::GetStageProgression().Stages.size(), 1u);
    }
}

TEST_F(ProgressStorage, CallersShareOneCachedObject) {
    auto& first = Storage::GetStageProgression();
    auto& second = Storage::GetStageProgression();
    EXPECT_EQ(&first, &second);
    // The clear changes the cached object in place, so a reference taken earlier shows the new
    // stage without being fetched again.
    Storage::StageClear(0, {70, 0, 0, 0, 0});
    ASSERT_EQ(first.Stages.size(), 1u);
    EXPECT_EQ(first.Stages[0].HpPercent, 70);
    // The document is read once: a change behind the cache's back is not seen in this run.
    store->SetString(kKey, "{}");
    EXPECT_EQ(Storage::GetStageProgression().Stages.size(), 1u);
}

TEST_F(ProgressStorage, ReadingIgnoresOrderWhitespaceAndUnknownMembersAndDefaultsMissingOnes) {
    struct Case {
        const char* text;
        std::vector<StageClearInfo> stages;
    };
    // The fourth text has a record's members at the top level and no Stages list. They count as
    // unknown members there, so it reads as empty progress and not as damage. An empty record, as
    // in the second text, is still a stage, with zeros throughout.
    const Case cases[] = {
        {R"({"Stages":[{"GreenLevel":4,"HpPercent":90,"Extra":"x","BlueLevel":1,"YellowLevel":3,"PurpleLevel":2}]})",
         {{90, 1, 2, 3, 4}}},
        {"{ \"Stages\" : [ { \"HpPercent\" : 55 } ,\n {} ] , \"Version\": 2 }", {{55, 0, 0, 0, 0}, {}}},
        {R"({"HpPercent":80,"BlueLevel":1,"PurpleLevel":0,"YellowLevel":2})", {}},
        {"{}", {}},
        {R"({"Stages":[]})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store->SetString(kKey, c.text);
        NewRun();
        EXPECT_EQ(Storage::GetStageProgression().Stages, c.stages);
    }
}

// An empty string counts as damage because the key exists; a missing key is merely a first run.
// One bad record condemns the whole document, and nothing is salvaged from it.
TEST_F(ProgressStorage, DamagedTextIsKeptAsideAndPlayStartsFromEmptyProgress) {
    const char* damaged[] = {
        "{\"Stages\":[{\"HpPercent\":80,",            // cut off
        "not json at all",                            // garbage
        "",                                           // empty
        R"({"Stages":{"HpPercent":80}})",             // wrong type: an object for the list
        R"({"Stages":[{"HpPercent":"80"}]})",         // wrong type: text for a number
        R"({"Stages":[{"HpPercent":80.5}]})",         // wrong type: not an integer
        R"({"Stages":[{"HpPercent":99999999999}]})",  // beyond an int
        R"({"Stages":[17]})",                         // a record that is no object
        R"([{"HpPercent":80}])",                      // the document is no object
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // A new store for each text keeps the backup name at .damaged; in a shared one the second
        // text would go to .damaged.2. The assignment destroys the store Storage still points to,
        // so NewRun has to come before any progress is read.
        store = engine::KvStore::OpenInMemory();
        store->SetString(kKey, text);
        NewRun();
        // In time to catch the report, because the text is parsed at the first GetStageProgression
        // and not in Use.
        ErrorLog errors;
        EXPECT_TRUE(Storage::GetStageProgression().Stages.empty());
        EXPECT_EQ(store->GetString(std::string(kKey) + ".damaged"), text);
        EXPECT_TRUE(errors.Contains("stage_progression_v1.damaged"));
        // Play goes on and the next clear writes a sound document.
        Storage::StageClear(0, {60, 0, 0, 0, 0});
        EXPECT_EQ(
            Stored(),
            R"({"Stages":[{"HpPercent":60,"BlueLevel":0,"PurpleLevel":0,"YellowLevel":0,"GreenLevel":0}]})");
        EXPECT_EQ(store->GetString(std::string(kKey) + ".damaged"), text);
    }
}

// The backup takes the first free name, counting .damaged, .damaged.2, .damaged.3, so the oldest
// damaged texts survive repeated damage.
TEST_F(ProgressStorage, AnEarlierBackupIsNeverOverwritten) {
    store->SetString(std::string(kKey) + ".damaged", "first");
    store->SetString(std::string(kKey) + ".damaged.2", "second");
    store->SetString(kKey, "third");
    ErrorLog errors;
    NewRun();
    EXPECT_TRUE(Storage::GetStageProgression().Stages.empty());
    EXPECT_EQ(store->GetString(std::string(kKey) + ".damaged"), "first");
    EXPECT_EQ(store->GetString(std::string(kKey) + ".damaged.2"), "second");
    EXPECT_EQ(store->GetString(std::string(kKey) + ".damaged.3"), "third");
}

TEST_F(ProgressStorage, WithoutAStoreAClearIsReportedUnsavedAndLeavesTheProgressAsItWas) {
    Storage::Use(nullptr);
    EXPECT_TRUE(Storage::GetStageProgression().Stages.empty());
    // The failed save must not leave the stage in the cache, or the game would show a win that is
    // gone at the next start.
    EXPECT_THROW(Storage::StageClear(0, {50, 0, 0, 0, 0}), std::runtime_error);
    EXPECT_TRUE(Storage::GetStageProgression().Stages.empty());
}

TEST_F(ProgressStorage, TheDebugComponentShowsAndForwards) {
    auto& t = run.CreateObject("debug").AddComponent<game::StorageTest>();
    Storage::StageClear(0, {40, 0, 0, 0, 0});
    run.Frame(1 / 60.f);  // filled before the first frame
    ASSERT_EQ(t.Progression.Stages.size(), 1u);
    t.StageClear(1, {90, 1, 1, 1, 1});
    // The component holds its own copy of the progress. Its StageClear passes the result on to
    // Storage, and the copy stays at one stage until Load fetches it again.
    EXPECT_EQ(t.Progression.Stages.size(), 1u);
    t.Load();
    EXPECT_EQ(t.Progression.Stages.size(), 2u);
    EXPECT_EQ(Storage::GetStageProgression().Stages[1].HpPercent, 90);
}

TEST_F(ProgressStorage, TheStoreAndTheCacheOutliveSceneLoads) {
    run.RegisterScene("one", [](engine::Engine&) {});
    run.RegisterScene("clears", [](engine::Engine&) { Storage::StageClear(0, {30, 0, 0, 0, 0}); });
    // The address is kept to show that a scene load neither rebuilds nor rereads the cache, even
    // when the clear happens inside the load.
    const game::StageProgression* progress = &Storage::GetStageProgression();
    run.LoadScene("clears");
    run.LoadScene("one");
    run.Frame(1 / 60.f);
    EXPECT_EQ(Storage::Store(), store.get());
    EXPECT_EQ(&Storage::GetStageProgression(), progress) << "the same cached object after the loads";
    ASSERT_EQ(Storage::GetStageProgression().Stages.size(), 1u);
    EXPECT_EQ(Storage::GetStageProgression().Stages[0].HpPercent, 30);
}

TEST_F(ProgressStorage, EachEngineHasItsOwnStoreAndCache) {
    Storage::StageClear(0, {80, 0, 0, 0, 0});
    auto otherStore = engine::KvStore::OpenInMemory();
    {
        engine::Engine other;
        EXPECT_EQ(Storage::Store(), nullptr);
        Storage::Use(otherStore.get());
        EXPECT_TRUE(Storage::GetStageProgression().Stages.empty());
        // A call made inside the older engine's scene load reaches the older engine's store.
        run.RegisterScene("clears", [](engine::Engine&) { Storage::StageClear(1, {20, 0, 0, 0, 0}); });
        // Index 1 fits only the older engine, which has one stage stored; in the newer engine's
        // empty progress it would be an invalid index. So the clear can succeed only if it reaches
        // the engine that is loading.
        run.LoadScene("clears");
        EXPECT_TRUE(Storage::GetStageProgression().Stages.empty());
        EXPECT_FALSE(otherStore->HasKey(kKey));
    }
    // With the newer engine gone, the older one is reached again, its cache as it was left.
    EXPECT_EQ(Storage::Store(), store.get());
    ASSERT_EQ(Storage::GetStageProgression().Stages.size(), 2u);
    EXPECT_EQ(Storage::GetStageProgression().Stages[1].HpPercent, 20);
}

// A plain TEST, because the fixture would bring an engine with it. Even Use(nullptr) needs one, as
// the store setting is kept per engine.
TEST(ProgressWithoutEngine, EveryCallIsAnError) {
    EXPECT_THROW(Storage::GetStageProgression(), std::logic_error);
    EXPECT_THROW(Storage::Use(nullptr), std::logic_error);
    EXPECT_THROW(Storage::StageClear(0, {}), std::logic_error);
}

TEST(ProgressAcrossRuns, AWinIsReadBackByTheNextRunFromTheDatabaseFile) {
    // The process id keeps test runs going on at the same time out of each other's database.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("chainpaw_progress_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "store.db").string();
    {
        // Opened before the battle scene, so that it is closed only after the scene and its engine
        // are gone. The end of the block closes the file, and the second block can then see only
        // what was written to it.
        auto fileStore = engine::KvStore::Open(path);
        test_support::BattleScene s(0, {}, [](test_support::BattleScene& b) {
            // Only purple has a level, so a mix-up of colours on the way to the saved record would
            // show.
            b.core.model->Links.PerkLevel = [](game::CellColor c) {
                return c == game::CellColor::Purple ? 2 : 0;
            };
        });
        Storage::Use(fileStore.get());
        // The damage before the win gives the saved percentage: 100 - 45 = 55.
        s.Model()->Hurt(45);
        s.Model()->Win();
    }
    {
        auto fileStore = engine::KvStore::Open(path);
        engine::Engine nextRun;
        // The raw text is checked before Storage is given the store, so it is what the first run
        // left on disk.
        EXPECT_EQ(
            fileStore->GetString(kKey),
            R"({"Stages":[{"HpPercent":55,"BlueLevel":0,"PurpleLevel":2,"YellowLevel":0,"GreenLevel":0}]})");
        EXPECT_EQ(Storage::Store(), nullptr) << "a new run starts with no store of its own";
        Storage::Use(fileStore.get());
        ASSERT_EQ(Storage::GetStageProgression().Stages.size(), 1u);
        EXPECT_EQ(Storage::GetStageProgression().Stages[0], (StageClearInfo{55, 0, 2, 0, 0}));
    }
    // Comes after both blocks, when no store has the database open any more.
    std::filesystem::remove_all(dir);
}

}  // namespace
