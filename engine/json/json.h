// JSON for plain records. A record lists its fields once, in declaration order, through a static
// Fields() function; ToJson/FromJson and Serialize/Deserialize follow from that list:
//
//     struct Score {
//         int Points = 0;
//         std::string Name;
//         static constexpr auto Fields() {
//             return std::tuple{engine::JsonField{"Points", &Score::Points},
//                               engine::JsonField{"Name", &Score::Name}};
//         }
//     };
//
// Writing gives compact text with every field, in the listed order. Reading starts from the record's
// defaults: a missing member keeps its default and members that are not listed are ignored. A member
// that is present with the wrong kind of value throws JsonError naming the member and what was expected;
// what to do about it is the caller's decision. Writing throws JsonError for an infinite or NaN number and
// for a string that is not valid UTF-8, since neither could be read back.
//
// Field types: bool, integers (range-checked on reading), float, double, std::string, enums (stored as
// their number), records with Fields(), and std::vector of any of these.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <class Record, class Member>
struct JsonField {
    const char* Name;
    Member Record::*Pointer;
};
template <class Record, class Member>
JsonField(const char*, Member Record::*) -> JsonField<Record, Member>;

template <class T>
concept JsonRecord = requires {
    {T::Fields()};
};

namespace json_detail {

// Where a value sits in the document, kept as a chain on the stack so that nothing is built unless an
// error needs the name.
struct Path {
    const Path* Parent = nullptr;
    const char* Member = nullptr;  // null for an array element
    size_t Index = 0;
};

std::string Describe(const Path* path);
[[noreturn]] void Fail(const Path* path, std::string_view expected, const Json& found);
[[noreturn]] void FailWrite(const Path* path, std::string_view problem);
// The shortest decimal that reads back as the same float, so 0.1f is written as 0.1.
double WidenFloat(float value);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
Json Write(const T& value, const Path* path);
template <class T>
void Read(const Json& json, T& out, const Path* path);

template <JsonRecord T>
Json WriteRecord(const T& record, const Path* path) {
    Json object = Json::object();
    std::apply(
        [&](const auto&... field) {
            auto writeOne = [&](const auto& f) {
                Path here{path, f.Name, 0};
                object[f.Name] = Write(record.*(f.Pointer), &here);
            };
            (writeOne(field), ...);
        },
        T::Fields());
    return object;
}

template <JsonRecord T>
void ReadRecord(const Json& json, T& out, const Path* path) {
    if (!json.is_object()) Fail(path, "an object", json);
    std::apply(
        [&](const auto&... field) {
            auto readOne = [&](const auto& f) {
                auto it = json.find(f.Name);
                if (it == json.end()) return;
                Path here{path, f.Name, 0};
                Read(*it, out.*(f.Pointer), &here);
            };
            (readOne(field), ...);
        },
        T::Fields());
}

template <class T>
Json Write(const T& value, const Path* path) {
    if constexpr (JsonRecord<T>) {
        return WriteRecord(value, path);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        size_t i = 0;
        for (const auto& element : value) {
            Path here{path, nullptr, i++};
            array.push_back(Write<typename T::value_type>(element, &here));
        }
        return array;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        // JSON has no infinity or NaN; written as null it could never be read back.
        if (!std::isfinite(value)) FailWrite(path, "infinity and NaN have no JSON form");
        if constexpr (std::is_same_v<T, float>) {
            return WidenFloat(value);
        } else {
            return value;
        }
    } else {
        static_assert(!sizeof(T), "this field type has no JSON form; give it Fields() or use a listed type");
    }
}

template <class Int>
Int ReadInteger(const Json& json, const Path* path) {
    constexpr auto min = std::numeric_limits<Int>::min();
    constexpr auto max = std::numeric_limits<Int>::max();
    auto outOfRange = [&] {
        Fail(path, "an integer from " + std::to_string(min) + " to " + std::to_string(max), json);
    };
    if (json.is_number_unsigned()) {
        auto v = json.get<uint64_t>();
        if (v > static_cast<uint64_t>(max)) outOfRange();
        return static_cast<Int>(v);
    }
    if (json.is_number_integer()) {
        auto v = json.get<int64_t>();
        if (v < 0 && (!std::is_signed_v<Int> || v < static_cast<int64_t>(min))) outOfRange();
        if (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(max)) outOfRange();
        return static_cast<Int>(v);
    }
    Fail(path, "an integer", json);
}

template <class T>
void Read(const Json& json, T& out, const Path* path) {
    if constexpr (JsonRecord<T>) {
        ReadRecord(json, out, path);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) Fail(path, "an array", json);
        T result;
        result.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            Path here{path, nullptr, i};
            typename T::value_type element{};
            Read(json[i], element, &here);
            result.push_back(std::move(element));
        }
        out = std::move(result);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) Fail(path, "a string", json);
        out = json.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) Fail(path, "true or false", json);
        out = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json, path));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(json, path);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (!json.is_number()) Fail(path, "a number", json);
        double v = json.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            constexpr double limit = std::numeric_limits<float>::max();
            if (v < -limit || v > limit) Fail(path, "a number within the range of a float", json);
        }
        out = static_cast<T>(v);
    } else {
        static_assert(!sizeof(T), "this field type has no JSON form; give it Fields() or use a listed type");
    }
}

// Parses text; throws JsonError on text that is not JSON.
Json Parse(std::string_view text);
// Compact text; throws JsonError when a string is not valid UTF-8.
std::string Dump(const Json& json);

}  // namespace json_detail

template <JsonRecord T>
Json ToJson(const T& record) {
    return json_detail::WriteRecord(record, nullptr);
}

// Fills out from json; members absent from json leave out's values as they are.
template <JsonRecord T>
void FromJson(const Json& json, T& out) {
    json_detail::ReadRecord(json, out, nullptr);
}

template <JsonRecord T>
T FromJson(const Json& json) {
    T record{};
    FromJson(json, record);
    return record;
}

template <JsonRecord T>
std::string Serialize(const T& record) {
    return json_detail::Dump(ToJson(record));
}

template <JsonRecord T>
T Deserialize(std::string_view text) {
    return FromJson<T>(json_detail::Parse(text));
}

}  // namespace engine
