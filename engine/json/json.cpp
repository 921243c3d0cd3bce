/*
 * Holds the parts of the record conversion that need no templates: wording errors, widening
 * floats, and going between text and a Json value. The record templates pass down a chain of Path
 * links, which is turned into a name only when Fail or FailWrite throws. Parse and Dump turn the
 * JSON library's exceptions into JsonError, so callers have one type to catch.
 */
#include "engine/json/json.h"
#include "engine/core/json_depth.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine::json_detail {
namespace {

constexpr size_t kMaxQuotedValue = 40;

// Recursing to the parent first writes the name from the root down: member Items, element 2,
// member Name gives "Items[2].Name". The dot is skipped while out is empty.
void AppendPath(const Path* path, std::string& out) {
    if (path == nullptr) return;
    AppendPath(path->Parent, out);
    if (path->Member != nullptr) {
        if (!out.empty()) out += '.';
        out += path->Member;
    } else {
        out += '[' + std::to_string(path->Index) + ']';
    }
}

const char* KindOf(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a decimal number";
        default:
            return "a value of another kind";
    }
}

}  // namespace

std::string Describe(const Path* path) {
    std::string name;
    AppendPath(path, name);
    // An empty name means the null path, the document's root.
    return name.empty() ? "JSON document" : "JSON member \"" + name + "\"";
}

void Fail(const Path* path, std::string_view expected, const Json& found) {
    std::string message = Describe(path) + ": expected " + std::string(expected) + ", found " + KindOf(found);
    // Objects and arrays are named by kind only, as their text could be long; null is already
    // fully named by its kind.
    if (found.is_primitive() && !found.is_null()) {
        // The replace handler keeps a string with invalid UTF-8 from making dump throw while this
        // error is being built.
        std::string shown = found.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (shown.size() > kMaxQuotedValue) shown = shown.substr(0, kMaxQuotedValue) + "...";
        message += " " + shown;
    }
    throw JsonError(message);
}

void FailWrite(const Path* path, std::string_view problem) {
    throw JsonError(Describe(path) + ": " + std::string(problem));
}

#ifndef __EMSCRIPTEN__
// Going through the decimal text matters because a direct cast of 0.1f gives about 0.10000000149,
// which would be written with all those digits; "0.1" read back as a double is written as 0.1.
double WidenFloat(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return value;
    double widened = value;
    std::from_chars(buffer, end, widened);
    return widened;
}
#else
// The browser build's standard library (Emscripten's libc++ 13) has no floating-point to_chars: the
// shortest decimal that reads back as the same float is found by precision, which gives the same
// digits (the correctly rounded ones of the least precision that round-trips).
double WidenFloat(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    // Nine significant digits are enough to tell any two floats apart, so a finite value returns
    // from inside the loop; 0.1f already does at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        if (std::strtof(buffer, nullptr) == value) return std::strtod(buffer, nullptr);
    }
    return value;
}
#endif

Json Parse(std::string_view text) {
    if (auto problem = JsonNestingProblem(text); !problem.empty())
        throw JsonError("the text is refused: " + problem);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // a syntax error, or a number past double's range
        throw JsonError(std::string("the text is not valid JSON: ") + e.what());
    }
}

std::string Dump(const Json& json) {
    try {
        // dump in its default strict mode throws type_error on a string that is not valid UTF-8.
        return json.dump();
    } catch (const Json::type_error& e) {
        throw JsonError(std::string("the record cannot be written as JSON: ") + e.what());
    }
}

}  // namespace engine::json_detail
