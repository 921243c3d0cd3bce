/*
 * Reports a failed check through the log; AssertFail then ends the program, while AssertLog
 * returns to the caller.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine::detail {

void AssertFail(const char* expr, std::string_view howToFix, const char* file, int line) {
    log::ErrorF("engine", "check failed: {} ({}:{}). {}", expr, file, line, howToFix);
    // abort need not flush open streams, so buffered stderr text goes out first.
    std::fflush(stderr);
    std::abort();
}

void AssertLog(const char* expr, std::string_view howToFix, const char* file, int line) {
    log::ErrorF("engine", "check failed: {} ({}:{}). {}", expr, file, line, howToFix);
}

}  // namespace engine::detail
