/*
 * Reads typed values out of parsed JSON and reports what does not fit. A node is a pointer to a
 * value plus the file name and JSON pointer used in messages; Member, OptionalMember and Items
 * step down to children and extend that pointer. Nodes do not own their value, so the document
 * returned by ParseFile must outlive them. Readers either return a converted value or throw
 * DataError through Fail.
 */
#include "game/reading/json_node.h"
#include "engine/core/json_depth.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace game::data {

namespace {

using Json = nlohmann::ordered_json;

// In a JSON pointer "/" separates tokens and "~" starts an escape, so "a/b~c" becomes "a~1b~0c". A
// single pass keeps the "~" it writes from being escaped again.
std::string EscapePointerToken(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Shorten(std::string text) {
    constexpr size_t kMax = 60;
    // Keeps 57 bytes and adds three dots, so the result is never longer than kMax.
    if (text.size() > kMax) text = text.substr(0, kMax - 3) + "...";
    return text;
}

}  // namespace

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            // A short list reads best as itself; a long one would drown the message.
            if (value.empty()) return "an empty list";
            if (std::string text = value.dump(); text.size() <= 40) return text;
            return "a list of " + std::to_string(value.size());
        case Json::value_t::string:
            // dump() keeps the quotes and escapes, so an empty text or a line break stays visible
            // in the message.
            return "the text " + Shorten(value.dump());
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        default:
            return Shorten(value.dump());
    }
}

JsonNode::JsonNode(const Json& value, std::string file, std::string pointer)
    : value_(&value), file_(std::move(file)), pointer_(std::move(pointer)) {}

Json JsonNode::ParseFile(const std::string& path, const std::string& displayName) {
    // Opened at the end so that tellg gives the size, and an oversized file is refused before any
    // of it is read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw DataError(displayName + ": the file is missing or cannot be read (looked for " + path + ")");
    const std::streamoff size = in.tellg();
    // Must come before the cast below, which would turn -1 into a huge size and a misleading
    // message.
    if (size < 0) throw DataError(displayName + ": the file cannot be read (looked for " + path + ")");
    if (std::uintmax_t(size) > kMaxDataFileBytes)
        throw DataError(displayName + ": refused: " + std::to_string(size) +
                        " bytes, more than an authored file may hold (" + std::to_string(kMaxDataFileBytes) + ")");
    // Back to the start; otherwise the copy would begin at the end and find nothing.
    in.seekg(0);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    if (auto problem = engine::JsonNestingProblem(content); !problem.empty())
        throw DataError(displayName + ": refused: " + problem);
    try {
        return Json::parse(content);
    } catch (const Json::exception& e) {  // a syntax error, or a number past double's range
        // e.what() starts with the library's own tag; the rest says where and what was expected.
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        throw DataError(displayName + ": invalid JSON: " + what);
    }
}

void JsonNode::Fail(std::string_view expected) const {
    // The root's pointer is the empty string, shown as "/" so the message still names a place.
    throw DataError(file_ + " at " + (pointer_.empty() ? "/" : pointer_) + ": expected " +
                    std::string(expected) + ", found " + Describe(*value_));
}

void JsonNode::Refuse(std::string_view why) const {
    throw DataError(file_ + " at " + (pointer_.empty() ? "/" : pointer_) + ": " + std::string(why));
}

const JsonNode& JsonNode::Object(std::initializer_list<std::string_view> knownMembers) const {
    return Object(std::span<const std::string_view>(knownMembers.begin(), knownMembers.size()));
}

// Checks only for members that should not be there; missing ones are left to Member. The first
// unknown one in document order is reported, at its own pointer, and returning the node allows
// chaining.
const JsonNode& JsonNode::Object(std::span<const std::string_view> knownMembers) const {
    if (!value_->is_object()) Fail("an object");
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (auto name : knownMembers) known = known || name == it.key();
        if (known) continue;
        std::string list;
        for (auto name : knownMembers) list += (list.empty() ? "" : ", ") + std::string(name);
        JsonNode(it.value(), file_, pointer_ + "/" + EscapePointerToken(it.key()))
            .Refuse("unknown member \"" + it.key() + "\"; the members here are " + list);
    }
    return *this;
}

JsonNode JsonNode::Member(std::string_view name, std::string_view expected) const {
    if (!value_->is_object()) Fail("an object");
    auto it = value_->find(name);
    // Fail cannot be used here: it would describe the enclosing object, as there is no value at
    // the missing name.
    if (it == value_->end())
        throw DataError(file_ + " at " + pointer_ + "/" + EscapePointerToken(name) + ": expected " +
                        std::string(expected) + ", found nothing (the member is missing)");
    return JsonNode(*it, file_, pointer_ + "/" + EscapePointerToken(name));
}

std::optional<JsonNode> JsonNode::OptionalMember(std::string_view name) const {
    if (!value_->is_object()) Fail("an object");
    auto it = value_->find(name);
    // Only absence gives nullopt. A member written as null is returned as a node, and the typed
    // readers then refuse it.
    if (it == value_->end()) return std::nullopt;
    return JsonNode(*it, file_, pointer_ + "/" + EscapePointerToken(name));
}

std::vector<JsonNode> JsonNode::Items(std::string_view expected) const {
    if (!value_->is_array()) Fail(expected);
    std::vector<JsonNode> items;
    for (size_t i = 0; i < value_->size(); ++i)
        items.emplace_back((*value_)[i], file_, pointer_ + "/" + std::to_string(i));
    return items;
}

int JsonNode::Int(std::string_view expected) const {
    // The parser stores non-negative whole numbers as unsigned, and is_number_integer is true for
    // those too, so this test goes first. 3000000000 is above int's maximum and drops through to
    // Fail, as does 3.0, which is stored as a floating-point number.
    if (value_->is_number_unsigned()) {
        auto u = value_->get<uint64_t>();
        if (u <= uint64_t(std::numeric_limits<int>::max())) return int(u);
    } else if (value_->is_number_integer()) {
        auto s = value_->get<int64_t>();
        if (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max()) return int(s);
    }
    Fail(expected);
}

int JsonNode::IntAtLeast(int minimum, std::string_view expected) const {
    int v = Int(expected);
    if (v < minimum) Fail(expected);
    return v;
}

float JsonNode::Number(std::string_view expected) const {
    if (!value_->is_number()) Fail(expected);
    double d = value_->get<double>();
    // Checked while still a double, because converting a value beyond float's range, such as 1e39,
    // is undefined.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) Fail(expected);
    return float(d);
}

float JsonNode::NumberAtLeast(float minimum, std::string_view expected) const {
    float v = Number(expected);
    if (v < minimum) Fail(expected);
    return v;
}

bool JsonNode::Bool(std::string_view expected) const {
    // No conversion from numbers or texts: 1 and "true" are both refused.
    if (!value_->is_boolean()) Fail(expected);
    return value_->get<bool>();
}

std::string JsonNode::String(std::string_view expected) const {
    if (!value_->is_string()) Fail(expected);
    return value_->get<std::string>();
}

}  // namespace game::data
