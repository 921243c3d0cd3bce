// Copying, comparing and destroying a parsed JSON value recurse once per level of nesting, so a
// document nested a hundred thousand levels deep overflows the stack long after it parsed. Every
// JSON text the game reads is measured first and refused above this depth.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Far above anything authored or stored (the deepest data file nests six levels), far below what
// the stack can take.
inline constexpr std::size_t kJsonNestingLimit = 256;

// The deepest nesting of arrays and objects in text, counted without parsing; brackets inside
// strings do not count. Text that is not JSON still gets a number; the parser refuses it later.
std::size_t JsonNestingDepth(std::string_view text);

// Empty when text nests at most kJsonNestingLimit levels; otherwise why it is refused, for the
// caller's own error.
std::string JsonNestingProblem(std::string_view text);

}  // namespace engine
