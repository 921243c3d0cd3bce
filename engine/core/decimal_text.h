// Reading a decimal number that must make up the whole text (no spaces, no '+', no hex), as
// std::from_chars reads it. The browser build's standard library (Emscripten's libc++ 13) has no
// floating-point from_chars; there the C library reads it under the same rules
// (ReadWholeDecimalWithCLibrary, compiled everywhere so the desktop's tests hold it to from_chars).
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

template <typename Floating>
bool ReadWholeDecimalWithCLibrary(std::string_view text, Floating& out) {
    if (text.empty()) return false;
    const unsigned char first = static_cast<unsigned char>(text.front());
    if (std::isspace(first) || first == '+') return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    Floating v;
    if constexpr (std::is_same_v<Floating, float>)
        v = std::strtof(copy.c_str(), &end);
    else
        v = static_cast<Floating>(std::strtod(copy.c_str(), &end));
    // Out of range, as from_chars says, leaves the value as it was.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

template <typename Floating>
bool ReadWholeDecimal(std::string_view text, Floating& out) {
#ifndef __EMSCRIPTEN__
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
#else
    return ReadWholeDecimalWithCLibrary(text, out);
#endif
}

}  // namespace engine
