// Every kind of damage a save file can come to: the game starts, plays on the progress that could be
// read (or none), the unusable file is moved aside byte for byte as it was, the first screen tells the
// player what happened and where the old file is, and OK takes them into the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/kv_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/scenes.h"
#include "game/scenes/start_scene.h"
#include "game/stages/progress_store.h"
#include "game/stages/storage.h"
#include "game/support/shipped_battle_test.h"
#include "support/raw_sql.h"

namespace {

namespace fs = std::filesystem;
using game::Storage;

// Builds a save folder for each kind of damage, opens it the way the game does and follows the
// outcome through to the player. Each table row pairs a function that spoils a DamagedFolder with
// the expected outcome, and one long test runs every row through the same steps: damage, open,
// check progress and file, dismiss the notice, clear a stage, reopen. The order within a row
// matters, because locks and permissions must outlast the game's run but be lifted before the
// folder is deleted.
constexpr const char* kDamageKey = "stage_progression_v1";
// Turns byte offsets into page numbers and back, so it has to match the page size of the files the
// store creates.
constexpr size_t kDamagePage = 4096;
// The three clears every damaged file held, stored first so their row sits on the table's first leaf.
constexpr const char* kThreeClears =
    R"({"Stages":[{"HpPercent":80,"BlueLevel":1,"PurpleLevel":0,"YellowLevel":0,"GreenLevel":0},)"
    R"({"HpPercent":70,"BlueLevel":0,"PurpleLevel":0,"YellowLevel":0,"GreenLevel":0},)"
    R"({"HpPercent":60,"BlueLevel":0,"PurpleLevel":0,"YellowLevel":0,"GreenLevel":0}]})";

// Anything but a regular file gives a fixed marker, so a directory in the save's place can pass
// through the same steps.
std::string DamageReadBytes(const fs::path& path) {
    if (!fs::is_regular_file(path)) return "(not a file)";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void DamageWriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The output of mt19937 is fixed by the C++ standard, so one seed gives the same noise on every
// platform and a failure can be repeated.
std::string DamageNoise(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(rng() & 0xff);
    return bytes;
}

// Read-only for the player. Root writes through permissions, so there the file or folder is made
// immutable instead, which stops every write (and a rename) as a read-only medium would.
bool MakeReadOnly(const fs::path& path) {
    if (::geteuid() != 0) {
        std::error_code ec;
        // A folder keeps its execute bits, without which the files inside could not be reached at
        // all, and the case would test something other than refused writes.
        fs::permissions(path, fs::is_directory(path) ? fs::perms(0555) : fs::perms(0444), ec);
        return !ec;
    }
    // False when chattr is absent or the file system does not support the flag; the caller then
    // leaves the case out.
    return std::system(("chattr +i '" + path.string() + "' 2>/dev/null").c_str()) == 0;
}

// Needed before the folder can be deleted, as an immutable file or a folder without write
// permission would resist that. Failures are ignored because this runs from a destructor.
void UndoReadOnly(const fs::path& path) {
    std::error_code ec;
    if (::geteuid() == 0) {
        std::system(("chattr -i '" + path.string() + "' 2>/dev/null").c_str());
    } else {
        fs::permissions(path, fs::perms(0755), ec);
    }
}

struct DamagedFolder {
    fs::path dir;
    std::string path;
    std::vector<fs::path> readOnly;  // undone afterwards
    sqlite3* holder = nullptr;       // another program's connection keeping the file locked
    bool cannotMakeReadOnly = false;

    // A store of the game holding three clears, a setting and enough rows for several pages.
    void GoodStore() {
        // The store is local, so the database is closed on return and the damage that follows is
        // done to a file nobody has open.
        auto store = engine::KvStore::Open(path);
        store->SetString(kDamageKey, kThreeClears);
        // Forty values of 900 bytes fit about four to a page of 4096, which makes some ten pages
        // that can be damaged without touching the progress.
        for (int i = 0; i < 40; ++i)
            store->SetString("filler." + std::to_string(100 + i), std::string(900, 'f'));
        store->SetInt("settings.volume", 7);
    }
    // Counts pages from 0. The brace in the search text matters: it matches only where the JSON
    // directly follows the key, not a place that holds the key alone. An offset of 9000, for
    // example, gives page 2.
    size_t ProgressPage() const { return DamageReadBytes(path).find("stage_progression_v1{") / kDamagePage; }
    // Replaces the bytes from "from" up to but not including "to" with noise, leaving the file's
    // size as it was. The end is cut to the file's length, but "from" must lie inside the file.
    void Overwrite(size_t from, size_t to, unsigned seed) {
        std::string bytes = DamageReadBytes(path);
        to = std::min(to, bytes.size());
        bytes.replace(from, to - from, DamageNoise(to - from, seed));
        DamageWriteBytes(path, bytes);
    }
    // Only paths that were really changed are listed for undoing. A failure is noted and not
    // reported as an error, so the test can skip the case.
    void ReadOnly(const fs::path& p) {
        if (MakeReadOnly(p)) {
            readOnly.push_back(p);
        } else {
            cannotMakeReadOnly = true;
        }
    }
    // The exclusive transaction is left open on purpose: the lock lasts as long as this
    // connection, which the destructor closes.
    void HoldLock() {
        ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~DamagedFolder() {
        if (holder) sqlite3_close(holder);
        for (const fs::path& p : readOnly) UndoReadOnly(p);
    }
};

struct DamageCase {
    const char* name;
    std::function<void(DamagedFolder&)> make;
    bool moved;        // found moved aside afterwards
    size_t stages;     // cleared stages in play
    bool writable;     // what is cleared in this run is kept
    const char* says;  // in the notice (every case has one but an empty file)
};

bool RootMakesImmutable() {
    return ::geteuid() == 0;
}

std::vector<DamageCase> DamageCases() {
    // Root's immutable flag also forbids renaming the file, while ordinary permissions leave that
    // to the folder. The read-only file is therefore moved aside for a normal user but stays where
    // it is for root, and its expected values depend on this.
    const bool root = RootMakesImmutable();
    return {
        {"truncated after the page of the progress",
         [](DamagedFolder& d) {
             d.GoodStore();
             // Cuts right behind the progress page: if that is page 1, 8192 bytes stay. The check
             // below makes sure that more than half of the file is lost, so the case cannot pass
             // on a nearly whole store.
             const size_t keep = (d.ProgressPage() + 1) * kDamagePage;
             ASSERT_LT(keep, fs::file_size(d.path) / 2);
             fs::resize_file(d.path, keep);
         },
         true, 3, true, "damaged"},
        {"truncated inside the header",
         [](DamagedFolder& d) {
             d.GoodStore();
             // SQLite's header is 100 bytes long, so 60 leave not even that complete.
             fs::resize_file(d.path, 60);
         },
         true, 0, true, "damaged"},
        {"truncated to nothing",
         [](DamagedFolder& d) {
             d.GoodStore();
             // SQLite takes a file of zero length for a new, empty database. There is nothing to
             // move aside or report, and the game simply starts without progress.
             fs::resize_file(d.path, 0);
         },
         false, 0, true, ""},
        {"zeroed header",
         [](DamagedFolder& d) {
             d.GoodStore();
             std::string bytes = DamageReadBytes(d.path);
             // This wipes the whole SQLite header, including the signature it begins with, while
             // every page of data behind it stays intact.
             bytes.replace(0, 100, std::string(100, '\0'));
             DamageWriteBytes(d.path, bytes);
         },
         true, 0, true, "not a save file"},
        {"random bytes", [](DamagedFolder& d) { DamageWriteBytes(d.path, DamageNoise(20000, 4)); }, true, 0,
         true, "not a save file"},
        {"a text file", [](DamagedFolder& d) { DamageWriteBytes(d.path, "my shopping list\neggs\n"); }, true,
         0, true, "not a save file"},
        {"a directory in its place",
         [](DamagedFolder& d) {
             fs::create_directory(d.path);
             // The file inside shows later that the directory was moved with its contents.
             DamageWriteBytes(fs::path(d.path) / "inside.txt", "kept");
         },
         true, 0, true, "cannot be opened"},
        {"a key-value table of another shape",
         [](DamagedFolder& d) {
             // The table has the right name and the right key but no kind column, so its row must
             // not be taken for progress.
             test_support::RawSql(d.path,
                       "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT); INSERT INTO kv VALUES "
                       "('stage_progression_v1', '{}');");
         },
         true, 0, true, "tables of another program"},
        {"another program's SQLite file",
         [](DamagedFolder& d) {
             // The row carries the progress key and a stage, yet none may be counted, since the
             // file is marked as another program's.
             test_support::RawSql(d.path,
                       "PRAGMA application_id = 1196444237; CREATE TABLE kv (key, kind, value); "
                       "INSERT INTO kv VALUES ('stage_progression_v1', 1, '{\"Stages\":[{}]}');");
         },
         true, 0, true, "belongs to another program"},
        {"another program's tables, unmarked",
         [](DamagedFolder& d) { test_support::RawSql(d.path, "CREATE TABLE contacts (name TEXT, phone TEXT);"); }, true,
         0, true, "tables of another program"},
        {"our table beside another program's, unmarked",
         [](DamagedFolder& d) {
             // Here the kv table has the shape the game can read, so its three clears are
             // recovered, though the extra table still gets the file moved aside.
             test_support::RawSql(d.path,
                       "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value); "
                       "CREATE TABLE extra (x); INSERT INTO kv VALUES ('stage_progression_v1', 1, '" +
                           std::string(kThreeClears) + "');");
         },
         true, 3, true, "3 cleared stage(s) were recovered"},
        {"damaged pages away from the progress",
         [](DamagedFolder& d) {
             d.GoodStore();
             // Leaves the progress page and the one after it whole. With the progress on page 1,
             // noise covers pages 3 to 5, bytes 12288 to 20480 being the first two of them.
             const size_t from = (d.ProgressPage() + 2) * kDamagePage;
             d.Overwrite(from, from + 3 * kDamagePage, 5);
         },
         true, 3, true, "damaged"},
        {"the page of the progress damaged",
         [](DamagedFolder& d) {
             d.GoodStore();
             const size_t page = d.ProgressPage();
             d.Overwrite(page * kDamagePage, (page + 1) * kDamagePage, 6);
         },
         true, 0, true, "Nothing could be recovered"},
        {"the first page damaged after the header",
         [](DamagedFolder& d) {
             d.GoodStore();
             // Keeps the 100-byte header, so the file still looks like SQLite, but ruins the rest
             // of page 1, where SQLite keeps the schema that leads to every table.
             d.Overwrite(100, kDamagePage, 7);
         },
         true, 0, true, "damaged"},
        {"a read-only file",
         [](DamagedFolder& d) {
             d.GoodStore();
             d.ReadOnly(d.path);
         },
         !root, 3, !root, root ? "cannot be saved" : "read-only"},
        {"a read-only data folder",
         [](DamagedFolder& d) {
             d.GoodStore();
             // The file itself stays writable, but SQLite creates its journal beside the database,
             // so a locked folder is enough to stop saving.
             d.ReadOnly(d.dir);
         },
         false, 3, false, "cannot be saved"},
        {"a read-only data folder with no store yet", [](DamagedFolder& d) { d.ReadOnly(d.dir); }, false, 0,
         false, "cannot be saved"},
        {"a damaged store in a read-only data folder",
         [](DamagedFolder& d) {
             d.GoodStore();
             const size_t from = (d.ProgressPage() + 2) * kDamagePage;
             // The damage has to come before the folder is made read-only. The intact clears are
             // still played on although the file cannot be moved.
             d.Overwrite(from, from + 3 * kDamagePage, 8);
             d.ReadOnly(d.dir);
         },
         false, 3, false, "cannot be moved aside"},
        {"locked by another program",
         [](DamagedFolder& d) {
             d.GoodStore();
             d.HoldLock();
         },
         false, 3, false, "another program is using"},
        {"a stray journal of noise beside it",
         [](DamagedFolder& d) {
             d.GoodStore();
             // A real rollback journal starts with a fixed signature that this noise lacks, so
             // SQLite does not roll anything back from it and the store stays usable.
             DamageWriteBytes(d.path + "-journal", DamageNoise(5000, 9));
         },
         false, 3, true, ""},
        {"stored progress that is not JSON",
         [](DamagedFolder& d) {
             // The database is sound here and only the text in it is cut short, so the file stays
             // in place and just the progress is lost.
             engine::KvStore::Open(d.path)->SetString(kDamageKey, "{\"Stages\":[{\"HpPer");
         },
         false, 0, true, "Part of your saved progress could not be read"},
        {"an integer where the progress text was",
         [](DamagedFolder& d) {
             d.GoodStore();
             test_support::RawSql(d.path, "UPDATE kv SET value = 42 WHERE key = 'stage_progression_v1'");
         },
         false, 0, true, "Part of your saved progress could not be read"},
        {"one wrong-typed member of one record",
         [](DamagedFolder& d) {
             // The middle record holds a string where a number belongs. It still counts as a
             // cleared stage, because dropping it would shift the later record to the wrong stage.
             engine::KvStore::Open(d.path)->SetString(
                 kDamageKey, R"({"Stages":[{"HpPercent":80},{"HpPercent":"7"},{"HpPercent":60}]})");
         },
         false, 3, true, "3 cleared stage(s) were kept"},
        {"progress text nested 100000 levels deep",
         [](DamagedFolder& d) {
             // The brackets balance, so only the depth is at fault. A parser that calls itself for
             // each level without a limit could run out of stack here.
             engine::KvStore::Open(d.path)->SetString(
                 kDamageKey, "{\"Stages\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         false, 0, true, "Part of your saved progress could not be read"},
    };
}

engine::Vec2 DamageCentre(const engine::Object& o) {
    const engine::Rect r = o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

TEST(DamagedSaveFile, NeverStopsTheGameAndIsMovedAsideUntouchedWithTheReasonOnTheFirstScreen) {
    const auto when = std::chrono::system_clock::from_time_t(1798232645);  // 2026-12-25 21:04:05 UTC
    const std::vector<DamageCase> cases = DamageCases();
    ASSERT_EQ(cases.size(), 24u);
    int notReadOnly = 0;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pattern = (fs::temp_directory_path() / "damaged-save-XXXXXX").string();
        // mkdtemp writes the generated name over the X's in place, so pattern holds the real
        // folder's path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        game::OpenedProgressStore opened;
        std::string before;
        const fs::path dir = pattern;
        {
            // The inner block makes the folder's destructor release the lock and the permissions
            // before the deletion that follows the block.
            DamagedFolder folder{dir, (dir / "progress.db").string()};
            c.make(folder);
            if (folder.cannotMakeReadOnly) {
                ++notReadOnly;
                fs::remove_all(dir);
                continue;
            }
            // Taken after the damage and before the game opens the file, so it is the exact state
            // the moved copy must still have.
            before = DamageReadBytes(folder.path);
            const bool wasDirectory = fs::is_directory(folder.path);
            // The suffix is the UTC time passed in, with hyphens in place of the colons: 21:04:05
            // becomes 21-04-05.
            const std::string expectedMove = folder.path + ".damaged-2026-12-25T21-04-05";

            test_support::ShippedBattleEngine run;
            run.Prepare(1);
            run.input->SetScreenSize(1080, 1920);
            opened = game::OpenProgressStore(folder.path, when);
            ASSERT_NE(opened.store, nullptr);
            game::UseProgressStore(opened);

            // Progress: what could be read, or none.
            EXPECT_EQ(Storage::GetStageProgression().Stages.size(), c.stages);
            EXPECT_EQ(opened.writable, c.writable);
            // The file: moved aside as it was, never written into.
            if (c.moved) {
                EXPECT_EQ(opened.movedTo, expectedMove);
                EXPECT_TRUE(fs::exists(expectedMove));
                if (wasDirectory) {
                    EXPECT_EQ(DamageReadBytes(fs::path(expectedMove) / "inside.txt"), "kept");
                } else {
                    // Compared with == inside EXPECT_TRUE so that a failure does not print whole
                    // binary files.
                    EXPECT_TRUE(DamageReadBytes(expectedMove) == before) << "the moved file was changed";
                }
            } else {
                EXPECT_EQ(opened.movedTo, "");
                EXPECT_FALSE(fs::exists(expectedMove));
            }
            // The player is told, on the first screen, before anything else.
            const std::string notice = Storage::Notice();
            if (*c.says) {
                EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
                if (c.moved) EXPECT_NE(notice.find(expectedMove), std::string::npos) << notice;
            } else {
                EXPECT_EQ(notice, "");
            }
            game::RegisterScenes(run.e, run.Data());
            run.e.LoadScene(game::kStartSceneName);
            run.Run(3);
            const engine::Object* panel = run.e.FindObject(game::kStoreNoticePanelName);
            if (notice.empty()) {
                EXPECT_TRUE(panel == nullptr || !panel->ActiveInHierarchy());
                // With nothing to tell, the start scene must have moved on by itself within the
                // three frames.
                EXPECT_NE(run.e.SceneName(), game::kStartSceneName);
            } else {
                ASSERT_NE(panel, nullptr);
                EXPECT_TRUE(panel->ActiveInHierarchy());
                EXPECT_EQ(run.e.SceneName(), game::kStartSceneName) << "it waits for the player";
                const engine::Object* text = run.e.FindObject(game::kStoreNoticeTextName);
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->GetComponent<engine::ui::Label>()->text, notice);
                const engine::Object* ok = run.e.FindObject(game::kStoreNoticeOkName);
                ASSERT_NE(ok, nullptr);
                // Press and release are queued in separate frames, as a real tap would arrive, and
                // the frames after the release leave time for the scene to change.
                run.input->QueuePress(DamageCentre(*ok));
                run.Run(1);
                run.input->QueueRelease(DamageCentre(*ok));
                run.Run(5);
                EXPECT_EQ(Storage::Notice(), "") << "told once";
            }
            // The game goes on: the lobby, or on a first run straight into the first battle.
            const std::string scene = run.e.SceneName();
            EXPECT_TRUE(scene == game::BattleModel::kLobbyScene || scene == game::BattleModel::kBattleScene)
                << scene;

            // A clear of this run is kept exactly when the run said it could be.
            bool stored = true;
            try {
                // Stages are counted from 0, so the number already cleared is the index of the
                // next one: with three cleared, this clears the fourth.
                Storage::StageClear(int(c.stages), {50, 0, 0, 0, 0});
            } catch (const engine::KvStoreError&) {
                stored = false;
            }
            if (c.writable) {
                EXPECT_TRUE(stored);
                EXPECT_FALSE(Storage::SaveFailed());
            } else {
                // A run that cannot save may show it in any of three ways: the clear threw, there
                // is no file at the save's path, or the store in use has a different path.
                EXPECT_TRUE(!stored || !fs::exists(folder.path) || opened.store->Path() != folder.path);
            }
            run.e.RegisterScene("Empty", [](engine::Engine&) {});
            run.e.LoadScene("Empty");
            run.Run(1);
            // Storage lets go of the store before it is destroyed, and the store is closed before
            // the file is opened again below, so the check reads what is on disk.
            Storage::Use(nullptr);
            opened.store.reset();
            if (c.writable) {
                auto reopened = engine::KvStore::Open(folder.path);
                engine::Engine next;
                Storage::Use(reopened.get());
                EXPECT_EQ(Storage::GetStageProgression().Stages.size(), c.stages + 1) << "the clear was kept";
            }
        }
        fs::remove_all(dir);
    }
    // Reached only after all the other cases have been checked. Reporting a skip keeps the cases
    // left out from passing unnoticed.
    if (notReadOnly > 0) GTEST_SKIP() << notReadOnly << " read-only case(s) could not be made on this system";
}

}  // namespace
