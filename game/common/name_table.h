// A table of names: each authored name of a kind (an effect type, a colour flag, a component type)
// with what it stands for, listed in one place. Readers look names up here and a name that is not
// listed is refused with the table's own list; tests walk the table to see that the shipped data and
// the table agree.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace game::data {

template <class V>
struct NameEntry {
    const char* Name;
    V Value;
    // Listed although no shipped file uses it (a default, or kept for authors to come).
    bool Kept = false;
};

template <class V>
class NameTable {
  public:
    using Entry = NameEntry<V>;

    // what: the table's name in messages, in the plural ("effect types").
    NameTable(const char* what, std::initializer_list<Entry> entries) : what_(what), entries_(entries) {}
    NameTable(const char* what, std::vector<Entry> entries) : what_(what), entries_(std::move(entries)) {}

    const char* What() const { return what_; }
    const std::vector<Entry>& Entries() const { return entries_; }

    const V* Find(std::string_view name) const {
        for (const Entry& e : entries_)
            if (name == e.Name) return &e.Value;
        return nullptr;
    }
    // The name of a value; nullptr when none is listed. For tables of comparable values.
    const char* NameOf(const V& value) const {
        for (const Entry& e : entries_)
            if (e.Value == value) return e.Name;
        return nullptr;
    }
    // "one of the <what> A, B, C", over the entries accept lets through (all when it is null).
    template <class Accept = std::nullptr_t>
    std::string Choices(Accept accept = nullptr) const {
        std::string list;
        for (const Entry& e : entries_) {
            if constexpr (!std::is_same_v<Accept, std::nullptr_t>)
                if (!accept(e.Value)) continue;
            list += (list.empty() ? "" : ", ") + std::string(e.Name);
        }
        return "one of the " + std::string(what_) + " " + list;
    }

  private:
    const char* what_;
    std::vector<Entry> entries_;
};

}  // namespace game::data
