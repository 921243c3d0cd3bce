/*
 * Walks the raw characters once, remembering only whether it is inside a string and whether a
 * backslash came just before. The refusal text is built from that one count.
 */
#include "engine/core/json_depth.h"

#include <fmt/format.h>

namespace engine {

std::size_t JsonNestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped character is skipped whatever it is, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                break;
            case ']':
            case '}':
                // Without this check a stray closer would wrap the unsigned depth, and the next
                // opener would count as 0.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::string JsonNestingProblem(std::string_view text) {
    const std::size_t depth = JsonNestingDepth(text);
    if (depth <= kJsonNestingLimit) return {};
    return fmt::format("it nests {} levels deep, and at most {} are read", depth, kJsonNestingLimit);
}

}  // namespace engine
