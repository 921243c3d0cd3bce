// One running game per data folder: an exclusive lock (an open-file record lock, fcntl F_OFD_SETLK)
// on a lock file in the folder, held for as long as the FolderLock lives and let go by the system when
// the process ends, however it ends (a killed process leaves no stale lock behind).
#pragma once

#include <memory>
#include <string>

namespace engine {

class FolderLock {
  public:
    enum class Outcome {
        Held,         // this process holds the folder
        HeldByOther,  // another process holds it: do not touch the folder
        Unavailable,  // no lock file can be made (a read-only folder): nothing can be written anyway
    };
    static constexpr const char* kFileName = "chainpaw.lock";

    // Tries once, without waiting. lock is set only when the outcome is Held; error says why otherwise.
    static Outcome TryAcquire(const std::string& folder, std::unique_ptr<FolderLock>& lock,
                              std::string& error);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::string& Path() const { return path; }

  private:
    FolderLock(std::string path, int fd) : path(std::move(path)), fd(fd) {}
    std::string path;
    int fd = -1;
};

}  // namespace engine
