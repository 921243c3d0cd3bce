// Where the game's data and art are found: a named root alone, else beside the program, the installed
// share folder, and the source tree a build tree's program points at, in that order; with none, the
// error names every place and why it would not do.
#include "game/reading/data_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "game/reading/data_error.h"
#include "game/data/game_data_loader.h"

namespace {

namespace fs = std::filesystem;

// prefix/bin holds the program; prefix/share/chainpaw is the installed root.
class DataRoot : public ::testing::Test {
  protected:
    // Only bin exists at the start. The other places are absent until a test makes them, which is
    // what lets a test expect "no such folder".
    DataRoot() { fs::create_directories(bin_); }
    // Uses the overload that reports through an error code, because an exception leaving a
    // destructor would end the whole test program.
    ~DataRoot() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Makes the least that passes for a root: a stage table with an empty object in it, and an
    // assets folder. Without assets it makes a place that must be turned down for its lack of art.
    static void MakeRoot(const fs::path& root, bool withAssets = true) {
        fs::create_directories(root / "data");
        std::ofstream(root / "data" / "stage_table.json") << "{}";
        if (withAssets) fs::create_directories(root / "assets");
    }
    // The line ends in a newline, as a text file's would; the root found must come back without
    // it, since the order test compares whole strings.
    void PointAt(const fs::path& source) const {
        std::ofstream(bin_ / "chainpaw-source-root.txt") << source.string() << "\n";
    }
    // Hands in the fixture's bin as the program's folder, so the real program's surroundings play
    // no part. An empty given means no root was asked for.
    std::string Find(const std::string& given = {}) const { return game::FindDataRoot(given, bin_.string()); }
    // Returns the error's text. If a root is found instead, it records a failure and returns an
    // empty string, so the caller's searches for expected text fail as well.
    std::string Refusal(const std::string& given = {}) const {
        try {
            const std::string found = Find(given);
            ADD_FAILURE() << "found a data root at " << found;
        } catch (const game::DataError& e) {
            return e.what();
        }
        return {};
    }

    static std::string TestName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Left in, the slash would split the name into nested folders: Order/GivenBeatsEverything
        // becomes Order_GivenBeatsEverything.
        std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name has one
        return name;
    }

    // Members are initialised in the order declared, and the paths below build on this one and on
    // each other, so keep them in this order.
    fs::path dir_ = fs::temp_directory_path() / ("chainpaw_root_" + std::to_string(::getpid()) + "_" + TestName());
    fs::path prefix_ = dir_ / "prefix";
    fs::path bin_ = prefix_ / "bin";
    fs::path installed_ = prefix_ / "share" / "chainpaw";
    fs::path source_ = dir_ / "source";
};

// The flags say which places get a full root; winner names the one that must be chosen.
struct RootCase {
    const char* name;
    bool given, beside, installed, pointed;
    const char* winner;  // "given", "beside", "installed", "source"
};

// GoogleTest finds this by its argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already brings in Test, so only the parameter interface is added for GetParam.
class DataRootOrder : public DataRoot, public ::testing::WithParamInterface<RootCase> {};

TEST_P(DataRootOrder, TheFirstPlaceHoldingDataAndArtIsTheRoot) {
    const RootCase& c = GetParam();
    const fs::path given = dir_ / "given";
    if (c.given) MakeRoot(given);
    if (c.beside) MakeRoot(bin_);
    if (c.installed) MakeRoot(installed_);
    if (c.pointed) MakeRoot(source_);
    PointAt(source_);
    // A winner that is none of the three compared names falls through to the source tree, so a
    // misspelt one is taken as "source".
    const std::string want = std::string(c.winner) == "given"    ? given.string()
                             : std::string(c.winner) == "beside" ? bin_.string()
                             : std::string(c.winner) == "installed" ? installed_.string()
                                                                    : source_.string();
    EXPECT_EQ(Find(c.given ? given.string() : std::string()), want);
}

// Each row takes away the previous row's winner and leaves the rest, so the four together prove
// the whole order one step at a time. The names become part of the test names, so they must stay
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Places, DataRootOrder,
    ::testing::Values(RootCase{"GivenBeatsEverything", true, true, true, true, "given"},
                      RootCase{"BesideBeatsInstalled", false, true, true, true, "beside"},
                      RootCase{"InstalledBeatsTheSourceTree", false, false, true, true, "installed"},
                      RootCase{"TheSourceTreeIsTheLastResort", false, false, false, true, "source"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataRoot, NoneHoldingTheDataNamesEveryPlaceAndWhy) {
    // Data beside the program but no art, and the installed folder missing: neither will do.
    MakeRoot(bin_, false);
    const std::string message = Refusal();
    // The last part stops after "absent" without its closing bracket, so the message may say more
    // there.
    for (const std::string& part :
         {bin_.string() + " (beside the program: no assets/ folder)",
          installed_.string() + " (installed: no such folder)",
          (bin_ / "chainpaw-source-root.txt").string() + " (a build tree's pointer to its source tree: absent"})
        EXPECT_NE(message.find(part), std::string::npos) << "missing \"" << part << "\" in: " << message;
}

TEST_F(DataRoot, APointerToASourceTreeWithoutDataIsNamedWithTheTreeItNames) {
    PointAt(source_);
    // The tree has its art, so the missing stage table is the only reason left to report.
    fs::create_directories(source_ / "assets");
    const std::string message = Refusal();
    const std::string part = source_.string() + " (the source tree named by " +
                             (bin_ / "chainpaw-source-root.txt").string() + ": no data/stage_table.json)";
    EXPECT_NE(message.find(part), std::string::npos) << message;
}

TEST_F(DataRoot, ANamedRootIsTheOnlyPlaceLookedAt) {
    // Two complete roots stand ready, so any falling back from the named root would succeed and be
    // noticed.
    MakeRoot(bin_);
    MakeRoot(installed_);
    const fs::path empty = dir_ / "empty";
    fs::create_directories(empty);
    const std::string message = Refusal(empty.string());
    EXPECT_NE(message.find(empty.string() + " (the data root asked for: no data/stage_table.json)"),
              std::string::npos)
        << message;
    // The path is followed by " (" because that is how the message lists a place it tried.
    EXPECT_EQ(message.find(bin_.string() + " ("), std::string::npos) << "looked elsewhere: " << message;
    EXPECT_NE(Refusal((dir_ / "nowhere").string()).find("no such folder"), std::string::npos);
}

TEST(DataRootOfTheBuildTree, TheTestProgramFindsTheSourceTreesData) {
    // The build writes the pointer beside this program, as beside the build tree's chainpaw.
    EXPECT_EQ(fs::path(game::FindDataRoot()), fs::path(CHAINPAW_SOURCE_ROOT));
    EXPECT_EQ(fs::path(game::DefaultDataDirectory()), fs::path(CHAINPAW_SOURCE_ROOT) / "data");
}

}  // namespace
