#include "engine/storage/folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

namespace engine {

FolderLock::Outcome FolderLock::TryAcquire(const std::string& folder, std::unique_ptr<FolderLock>& lock,
                                           std::string& error) {
    lock.reset();
    const std::string path = folder + "/" + kFileName;
    // Opened for reading when it cannot be made or written: a lock is still taken on an existing file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return Outcome::Unavailable;
    }
    // A lock of the open file, not of the process (so a second open in the same process is refused
    // too), that conflicts with the record locks other programs (and scripts) take on the file.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    int rc = ::fcntl(fd, F_OFD_SETLK, &whole);
    if (rc != 0 && errno == EINVAL) rc = ::flock(fd, LOCK_EX | LOCK_NB);  // a kernel without them
    if (rc != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EAGAIN || why == EACCES || why == EWOULDBLOCK) {
            error = "the game is already running with the data folder " + folder;
            return Outcome::HeldByOther;
        }
        error = "cannot lock " + path + ": " + std::strerror(why);
        return Outcome::Unavailable;
    }
    lock.reset(new FolderLock(path, fd));
    return Outcome::Held;
}

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace engine
