// A read position inside one authored JSON file: the value, the file's name and the JSON pointer of
// the value. Every read either returns what was asked for or throws DataError saying where and what
// was expected.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/reading/data_error.h"

namespace game::data {

// The largest authored file read. The shipped files are tens of kilobytes; a file far past that is
// a slip (or not ours), and parsing it would stall the start for no good.
inline constexpr std::uintmax_t kMaxDataFileBytes = 4u * 1024u * 1024u;

class JsonNode {
  public:
    JsonNode(const nlohmann::ordered_json& value, std::string file, std::string pointer = "");

    // Reads and parses a file. Throws DataError when it is missing, unreadable, larger than
    // kMaxDataFileBytes (checked before it is read) or not valid JSON.
    static nlohmann::ordered_json ParseFile(const std::string& path, const std::string& displayName);

    const std::string& File() const { return file_; }
    // "" for the document itself, as JSON pointers have it; shown as "/" in messages.
    const std::string& Pointer() const { return pointer_; }
    const nlohmann::ordered_json& Value() const { return *value_; }

    [[noreturn]] void Fail(std::string_view expected) const;
    // For refusals that are not about the value's form ("already granted by ...").
    [[noreturn]] void Refuse(std::string_view why) const;

    // Objects. Object() checks the value is an object whose members are all known.
    const JsonNode& Object(std::initializer_list<std::string_view> knownMembers) const;
    const JsonNode& Object(std::span<const std::string_view> knownMembers) const;
    JsonNode Member(std::string_view name, std::string_view expected) const;  // required
    std::optional<JsonNode> OptionalMember(std::string_view name) const;

    // Arrays.
    std::vector<JsonNode> Items(std::string_view expected) const;

    // Scalars; expected says what an acceptable value is, for the message.
    int Int(std::string_view expected) const;
    int IntAtLeast(int minimum, std::string_view expected) const;
    float Number(std::string_view expected) const;
    float NumberAtLeast(float minimum, std::string_view expected) const;
    bool Bool(std::string_view expected) const;
    std::string String(std::string_view expected) const;

  private:
    const nlohmann::ordered_json* value_;
    std::string file_;
    std::string pointer_;
};

// What a value looks like, for messages: "the string \"abc\"", "-1", "an object", ...
std::string Describe(const nlohmann::ordered_json& value);

}  // namespace game::data
