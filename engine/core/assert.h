// Checks of the engine's own invariants. A failed check is a programmer mistake: in debug builds it
// stops the program with a message that says how to fix it; in release builds it is logged.
#pragma once

#include <string_view>

namespace engine::detail {
[[noreturn]] void AssertFail(const char* expr, std::string_view howToFix, const char* file, int line);
void AssertLog(const char* expr, std::string_view howToFix, const char* file, int line);
}  // namespace engine::detail

#ifdef NDEBUG
#define CP_ASSERT(cond, howToFix)                                                      \
    do {                                                                               \
        if (!(cond)) ::engine::detail::AssertLog(#cond, howToFix, __FILE__, __LINE__); \
    } while (0)
#else
#define CP_ASSERT(cond, howToFix)                                                       \
    do {                                                                                \
        if (!(cond)) ::engine::detail::AssertFail(#cond, howToFix, __FILE__, __LINE__); \
    } while (0)
#endif
