// Reads a plain record that lists its fields through Fields() (engine/json) from authored data, with
// the checks every authored file gets: a member the record does not list is refused, so a misspelt
// name never passes for a missing one, and a value of the wrong kind is reported at its JSON pointer.
// A missing member keeps the record's default.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/json/json.h"
#include "game/reading/json_node.h"

namespace game::data {

namespace record_detail {
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};
}  // namespace record_detail

template <class T>
void ReadValue(const JsonNode& node, T& out);

template <engine::JsonRecord T>
void ReadRecord(const JsonNode& node, T& out) {
    std::apply(
        [&](const auto&... field) {
            const std::array<std::string_view, sizeof...(field)> names{std::string_view(field.Name)...};
            node.Object(names);
            auto readOne = [&](const auto& f) {
                if (auto m = node.OptionalMember(f.Name)) ReadValue(*m, out.*(f.Pointer));
            };
            (readOne(field), ...);
        },
        T::Fields());
}

template <class T>
void ReadValue(const JsonNode& node, T& out) {
    if constexpr (engine::JsonRecord<T>) {
        ReadRecord(node, out);
    } else if constexpr (record_detail::IsList<T>::value) {
        T list;
        for (const JsonNode& item : node.Items("a list")) {
            typename T::value_type element{};
            ReadValue(item, element);
            list.push_back(std::move(element));
        }
        out = std::move(list);
    } else if constexpr (std::is_same_v<T, bool>) {
        out = node.Bool("true or false");
    } else if constexpr (std::is_same_v<T, int>) {
        out = node.Int("a whole number");
    } else if constexpr (std::is_same_v<T, float>) {
        out = node.Number("a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = node.String("a text");
    } else {
        static_assert(!sizeof(T), "authored records hold bool, int, float, text, records and lists of them");
    }
}

}  // namespace game::data
