/*
 * Exercises the folder lock from within one process and against a forked child. Each test works in
 * its own temporary folder and asks for the lock through TryAcquire, which returns an outcome and
 * fills in the lock pointer or the error text. Owning that pointer is what holds the folder, so
 * resetting it, or the death of the holding process, makes the folder available again.
 */
#include "engine/storage/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

class FolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "folderlock-XXXXXX").string();
        // mkdtemp replaces the X's in place, so dir can be taken from pattern only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FolderLockTest, ASecondHolderIsToldTheFolderIsInUseUntilTheFirstLetsGo) {
    std::unique_ptr<FolderLock> first, second;
    std::string error;
    ASSERT_EQ(FolderLock::TryAcquire(dir.string(), first, error), FolderLock::Outcome::Held) << error;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FolderLock::TryAcquire(dir.string(), second, error), FolderLock::Outcome::HeldByOther);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(error, "the game is already running with the data folder " + dir.string());
    first.reset();
    EXPECT_EQ(FolderLock::TryAcquire(dir.string(), second, error), FolderLock::Outcome::Held) << error;
}

TEST_F(FolderLockTest, AKilledHolderLeavesNoStaleLock) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::unique_ptr<FolderLock> lock;
        std::string error;
        // The child leaves through _exit, so it never runs the fixture's TearDown on the folder it
        // shares with the parent.
        if (FolderLock::TryAcquire(dir.string(), lock, error) != FolderLock::Outcome::Held) _exit(3);
        char one = 1;
        if (write(ready[1], &one, 1) != 1) _exit(4);
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that exits early makes read return 0 instead of
    // blocking for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::unique_ptr<FolderLock> lock;
    std::string error;
    EXPECT_EQ(FolderLock::TryAcquire(dir.string(), lock, error), FolderLock::Outcome::HeldByOther);
    kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal; waiting for the child to end keeps the next attempt from racing
    // with its death.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(FolderLock::TryAcquire(dir.string(), lock, error), FolderLock::Outcome::Held) << error;
}

TEST_F(FolderLockTest, AFolderThatDoesNotExistGivesNoLockAndSaysWhy) {
    std::unique_ptr<FolderLock> lock;
    std::string error;
    EXPECT_EQ(FolderLock::TryAcquire((dir / "missing").string(), lock, error),
              FolderLock::Outcome::Unavailable);
    EXPECT_EQ(lock, nullptr);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
