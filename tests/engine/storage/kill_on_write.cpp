#include "kill_on_write.h"

#include <signal.h>
#include <sqlite3.h>

#include <cstdlib>

namespace engine::testing_support {
namespace {

// One process, one forked child, one store: plain statics are enough.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs killVfs;
using WriteFn = int (*)(sqlite3_file*, const void*, int, sqlite3_int64);

// The real layer gives database and journal files different method tables, so each one gets its
// own copy with only xWrite replaced; every other call goes straight to the real implementation.
struct Wrapped {
    const sqlite3_io_methods* real = nullptr;
    sqlite3_io_methods copy{};
};
constexpr int kMaxTables = 8;
Wrapped tables[kMaxTables];
WriteFn realWrite = nullptr;
sqlite3_file* mainDatabase = nullptr;
WriteTarget killTarget = WriteTarget::MainDatabase;
int killAt = 0;
int writesSeen = 0;

int CountingWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    bool isMain = file == mainDatabase;
    if (isMain == (killTarget == WriteTarget::MainDatabase) && ++writesSeen == killAt) raise(SIGKILL);
    return realWrite(file, data, amount, offset);
}

const sqlite3_io_methods* Wrap(const sqlite3_io_methods* real) {
    for (Wrapped& w : tables) {
        if (w.real == nullptr) {
            w.real = real;
            w.copy = *real;
            w.copy.xWrite = CountingWrite;
        }
        if (w.real == real) {
            // CountingWrite forwards to one write function; the unix layer shares it between tables.
            if (realWrite != nullptr && real->xWrite != realWrite) abort();
            realWrite = real->xWrite;
            return &w.copy;
        }
    }
    abort();
}

// The real layer fills the file in place; only its method table pointer is swapped afterwards.
int KillOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
    if (rc != SQLITE_OK || file->pMethods == nullptr) return rc;
    file->pMethods = Wrap(file->pMethods);
    if (flags & SQLITE_OPEN_MAIN_DB) mainDatabase = file;
    return rc;
}

}  // namespace

void KillOnWrite(WriteTarget target, int writeNumber) {
    realVfs = sqlite3_vfs_find(nullptr);
    killVfs = *realVfs;
    killVfs.zName = "kill-on-write";
    killVfs.xOpen = KillOpen;
    killTarget = target;
    killAt = writeNumber;
    sqlite3_vfs_register(&killVfs, 1);
}

}  // namespace engine::testing_support
