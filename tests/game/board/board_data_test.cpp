// The board's data file: the shipped one loads, and a bad one is refused with its name and the member.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "game/board/board_data.h"

namespace {

// Gives each test a scratch folder and two helpers: Write stores a text as board.json and returns
// its path, and ErrorOf loads such a file and returns the message of the exception it raised.
class BoardDataFile : public testing::Test {
  protected:
    // One folder per test, since the tests of a suite may run side by side.
    std::filesystem::path dir;
    void SetUp() override {
        // The test name keeps tests apart, and the process id keeps two runs of the same test
        // apart.
        dir = std::filesystem::temp_directory_path() /
              ("chainpaw_board_data_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& text) {
        const std::string path = (dir / "board.json").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so the loader reads the whole text.
        std::ofstream(path) << text;
        return path;
    }
    std::string ErrorOf(const std::string& text) {
        try {
            game::LoadBoardData(Write(text));
        } catch (const std::exception& e) {
            return e.what();
        }
        // An empty result means the file was accepted. Searching it for a message finds nothing,
        // so a bad file that loads fails the test.
        return {};
    }
};

TEST_F(BoardDataFile, TheShippedFileLoadsWithCurvesForTheTrails) {
    const game::BoardData d = game::LoadBoardData(game::DefaultBoardDataPath());
    EXPECT_EQ(game::CheckBoardData(d), "");
    EXPECT_GE(d.Layout.SpawnerCount, 1);
    // The first curve has to be positive right at time 0, and the second needs a key later than 0,
    // so a lone key at 0 would not pass.
    EXPECT_GT(game::ToCurve(d.Trail.VelocityCurve).Evaluate(0.0f), 0.0f);
    EXPECT_GT(game::ToCurve(d.Trail.AngleVelCurve).LastKeyTime(), 0.0f);
}

TEST_F(BoardDataFile, AMissingMemberKeepsItsDefault) {
    const game::BoardData d = game::LoadBoardData(Write(R"({"Manager": {"cellDistance": 2.0}})"));
    EXPECT_FLOAT_EQ(d.Manager.cellDistance, 2.0f);
    // Compared with a default-built BoardTuning and not a literal, so changing the default does
    // not break the test. The member sits in the same object as the one the file sets, so a partly
    // filled object keeps its other defaults.
    EXPECT_FLOAT_EQ(d.Manager.bombForce, game::BoardTuning{}.bombForce);
}

TEST_F(BoardDataFile, RefusesBadValuesNamingTheFileAndTheMember) {
    const std::string wrongKind = ErrorOf(R"({"Manager": {"cellDistance": "far"}})");
    EXPECT_NE(wrongKind.find("board.json"), std::string::npos);
    EXPECT_NE(wrongKind.find("cellDistance"), std::string::npos);
    const std::string notPositive = ErrorOf(R"({"Manager": {"cellDistance": 0}})");
    EXPECT_NE(notPositive.find("cellDistance"), std::string::npos);
    // Text that does not parse has no member to name, so only the file name is expected.
    EXPECT_NE(ErrorOf("{not json").find("board.json"), std::string::npos);
    // Neither number is refused alone; the pair fails because the right wall would lie left of the
    // left one.
    EXPECT_NE(ErrorOf(R"({"Layout": {"Left": 3, "Right": -3}})").find("Layout.Right"), std::string::npos);
}

// Values each within range that together would leave cells stuck in the walls or outside the well.
TEST_F(BoardDataFile, AWellTheCellsCannotFallIntoIsRefused) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row changes one or two members and leaves the rest at their defaults, so the outcome
    // also depends on those. The count of 5270 in particular shifts if the default well is
    // resized.
    const Case cases[] = {
        {R"({"Layout": {"Right": -1}})", "keep every spawner's cell between Layout.Left and Layout.Right"},
        {R"({"Layout": {"SpawnerSpacing": 90}})", "keep every spawner's cell between Layout.Left and Layout.Right"},
        {R"({"Layout": {"SpawnerY": 0}})", "Layout.SpawnerY must be above Layout.Floor"},
        {R"({"Layout": {"SpawnerY": -7.5}})", "Layout.SpawnerY must be above Layout.Floor"},
        {R"({"Cell": {"Radius": 5}})", "Cell.Radius must let a cell fit"},
        {R"({"Cell": {"Radius": 0.05}})", "would hold about 5270 cells of Cell.Radius; at most 1000 are played"},
        {R"({"Layout": {"Left": -400, "Right": 400}})", "cells of Cell.Radius; at most 1000 are played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string error = ErrorOf(c.json);
        // A rule over several members follows the file name with a colon, while a single value out
        // of range is reported with " at" and its path.
        EXPECT_NE(error.find("board.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(BoardDataFile, AValueOutOfItsRangeIsRefusedAtItsPlace) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The rows try both ends of ranges: zero is refused where the range is above 0, and the
    // largest 32-bit integer must be turned down by the limit of 1000. Some messages stop early,
    // since only the part given has to match.
    const Case cases[] = {
        {R"({"Cell": {"Mass": 0}})", " at /Cell/Mass: expected a number above 0, <= 1000000, found 0; the range is above 0, <= 1000000"},
        {R"({"Layout": {"CameraHalfHeight": -2}})", " at /Layout/CameraHalfHeight: expected a number above 0, <= 1000, found -2"},
        {R"({"Layout": {"SpawnerCount": -1}})", " at /Layout/SpawnerCount: expected a spawner count of at least 1, found -1; the range is >= 1, <= 100"},
        {R"({"Manager": {"destroyDelayFever": -0.5}})",
         " at /Manager/destroyDelayFever: expected a number >= 0, <= 600, found -0.5"},
        {R"({"Trail": {"VelocityCurve": []}})", " at /Trail/VelocityCurve: expected a list of at least one key"},
        {R"({"Layout": {"SpawnerCount": 100000}})", " at /Layout/SpawnerCount: expected a spawner count of at least 1, found 100000"},
        {R"({"Cell": {"Friction": -0.3}})", " at /Cell/Friction: expected a number >= 0, <= 1, found -0.3"},
        {R"({"Effects": {"PopParticles": 2147483647}})", " at /Effects/PopParticles: expected a whole number >= 0, <= 1000"},
        {R"({"Cell": {"GravityScale": 0}})", " at /Cell/GravityScale: expected a number above 0, <= 20, found 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string error = ErrorOf(c.json);
        // The file name and message are joined before the search, so the path must come directly
        // after the name.
        EXPECT_NE(error.find(std::string("board.json") + c.message), std::string::npos) << error;
    }
}

}  // namespace
