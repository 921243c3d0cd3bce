// The one way authored data is read. A definition lists a record's members once, each with its
// rules, and the Loader reads any record so listed with the checks every authored file gets: a
// member the record does not list is refused (a misspelt name never passes for a missing optional
// one), a required member that is missing, a value of the wrong kind or out of range, and a name that
// refers to nothing are each reported as "<file> at <JSON pointer>: ...", naming the file, the record
// and the member. A missing optional member keeps the record's default.
//
//     struct Wave {
//         float Delay = 0.0f;
//         std::vector<Entry> Monsters;
//         static constexpr auto Members() {
//             return std::tuple{data::Member{"Delay", &Wave::Delay}.AtLeast(0).Expect("seconds >= 0"),
//                               data::Member{"Monsters", &Wave::Monsters}.Required()};
//         }
//     };
//
// Every number member declares both bounds, the range the game can run with (Between, or AtLeast /
// Above with AtMost); a record with a number left unbounded does not compile. Lists the game loops
// over say how long they may be (AtMostItems), and a text naming a picture (Picture) must name a file
// under the assets folder the loader was given.
//
// A record whose header should not know about files lists its members in a specialisation of
// DefinitionOf<T> instead, which may also give a Check(T&, const Place&, Loader&) for rules that
// span members; it runs once the record's members are read.
//
// Values: bool, int, float, std::string, engine::Color ([r, g, b, a] from 0 to 1), engine::Vec2
// ([x, y]), the enumerations with a name table (EnumNames), the stage colour flags (a list of flag
// names), records with a definition, and std::vector of any of these.
#pragma once

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "game/common/cell_color.h"
#include "game/reading/data_error.h"
#include "game/reading/json_node.h"
#include "game/common/name_table.h"
#include "game/common/perk_effect_type.h"
#include "game/common/stage_cell_type.h"

namespace game::data {

struct MemberRule {
    bool Required = false;
    const char* Expected = nullptr;  // what an acceptable value is, for messages; null: the kind's own
    bool HasMin = false;
    bool MinExclusive = false;
    double Min = 0.0;
    bool HasMax = false;
    double Max = 0.0;
    bool NotEmpty = false;  // texts and lists
    const char* EmptyExpected = nullptr;
    const char* Key = nullptr;  // the text names a record of this table; used once in its file
    const char* KeyWord = "id";
    const char* Refers = nullptr;  // the text, unless empty, must name a record of this table
    bool (*Accept)(int) = nullptr;  // enumerations: which of the table's values are allowed here
    const char* ItemExpected = nullptr;  // lists: what each item is
    size_t MaxItems = 0;  // lists: at most this many items; 0: no bound of its own
    bool Picture = false;  // the text, unless empty, is the path of a picture under the assets folder
};

template <class R, class M>
struct Member {
    const char* Name;
    M R::*Pointer;
    MemberRule Rule{};

    constexpr Member(const char* name, M R::*pointer) : Name(name), Pointer(pointer) {}

    constexpr Member Required() const { return With([](MemberRule& r) { r.Required = true; }); }
    constexpr Member Expect(const char* expected) const {
        return With([expected](MemberRule& r) { r.Expected = expected; });
    }
    constexpr Member AtLeast(double v) const {
        return With([v](MemberRule& r) {
            r.HasMin = true;
            r.Min = v;
        });
    }
    constexpr Member Above(double v) const {
        return With([v](MemberRule& r) {
            r.HasMin = true;
            r.MinExclusive = true;
            r.Min = v;
        });
    }
    constexpr Member AtMost(double v) const {
        return With([v](MemberRule& r) {
            r.HasMax = true;
            r.Max = v;
        });
    }
    // Both bounds at once: every number the game reads has a range it can run with.
    constexpr Member Between(double lo, double hi) const { return AtLeast(lo).AtMost(hi); }
    constexpr Member NotEmpty(const char* expected = nullptr) const {
        return With([expected](MemberRule& r) {
            r.NotEmpty = true;
            r.EmptyExpected = expected;
        });
    }
    constexpr Member Key(const char* table, const char* word = "id") const {
        return With([table, word](MemberRule& r) {
            r.Key = table;
            r.KeyWord = word;
        });
    }
    constexpr Member RefersTo(const char* table) const {
        return With([table](MemberRule& r) { r.Refers = table; });
    }
    constexpr Member Only(bool (*accept)(int)) const {
        return With([accept](MemberRule& r) { r.Accept = accept; });
    }
    // Lists the game loops over: at most this many items.
    constexpr Member AtMostItems(size_t n) const { return With([n](MemberRule& r) { r.MaxItems = n; }); }
    constexpr Member Picture() const { return With([](MemberRule& r) { r.Picture = true; }); }
    constexpr Member Items(const char* expected) const {
        return With([expected](MemberRule& r) { r.ItemExpected = expected; });
    }

  private:
    template <class F>
    constexpr Member With(F change) const {
        Member m = *this;
        change(m.Rule);
        return m;
    }
};

// Member lists of records whose headers do not carry them; see the top of this file.
template <class T>
struct DefinitionOf {};

template <class T>
concept OwnMembers = requires { T::Members(); };
template <class T>
concept OuterMembers = requires { DefinitionOf<T>::Members(); };
template <class T>
concept Defined = OwnMembers<T> || OuterMembers<T>;

template <Defined T>
constexpr auto MembersOf() {
    if constexpr (OwnMembers<T>)
        return T::Members();
    else
        return DefinitionOf<T>::Members();
}

// The authored name tables of enumerations read by name.
template <class E>
struct EnumNames {};
template <>
struct EnumNames<CellColor> {
    static const NameTable<CellColor>& Table();
};
template <>
struct EnumNames<PerkEffectType> {
    static const NameTable<PerkEffectType>& Table() { return PerkEffectTypeNames(); }
};
template <class E>
concept NamedEnum = requires { EnumNames<E>::Table(); };

class Loader;

// Value kinds of their own (a component picked by its type name): specialise with
//     static std::string Expected(const MemberRule&);
//     static void Read(Loader&, const JsonNode&, T&, const MemberRule&);
template <class T>
struct CustomValue {};
template <class T>
concept CustomKind = requires { CustomValue<T>::Expected(MemberRule{}); };

// One parsed file; the document stays alive while its nodes are read.
struct DataFile {
    nlohmann::ordered_json document;
    std::string name;
    // Reads directory/fileName; messages name it so.
    DataFile(const std::string& directory, const std::string& fileName);
    // Reads the file at path; messages name it so.
    static DataFile Open(const std::string& path);
    // A document already in memory, named name in messages.
    static DataFile FromText(const std::string& text, const std::string& name);
    JsonNode Root() const { return JsonNode(document, name); }

  private:
    DataFile() = default;
};

// A record as it was read, for the rules that span its members.
class Place {
  public:
    explicit Place(const JsonNode& node) : node_(node) {}
    const JsonNode& Node() const { return node_; }
    std::optional<JsonNode> Find(std::string_view member) const { return node_.OptionalMember(member); }
    // The item of a list member.
    JsonNode Item(std::string_view member, size_t index) const;
    // At the member when it is given, else as a missing member.
    [[noreturn]] void Fail(std::string_view member, std::string_view expected) const;
    [[noreturn]] void Refuse(std::string_view member, std::string_view why) const;
    [[noreturn]] void Refuse(std::string_view why) const { node_.Refuse(why); }

  private:
    JsonNode node_;
};

class Loader {
  public:
    template <Defined T>
    T Read(const JsonNode& node) {
        T out{};
        Read(node, out);
        return out;
    }
    template <Defined T>
    void Read(const JsonNode& node, T& out);

    // Name tables. Define is what a Key member does: the name joins the table and may be used once
    // in its file. Add joins a table without that check (tables that gather others).
    void Define(const char* table, const char* word, const std::string& name, const JsonNode& at);
    void Add(const std::string& table, const std::string& name);
    bool Has(const std::string& table, const std::string& name) const;
    // A name that must be in the table by the next CheckReferences.
    void Refer(const char* table, const std::string& name, const JsonNode& at, std::string expected);
    // Refuses the first reference made since the last call whose table lacks its name.
    void CheckReferences();

    // The folder picture members are looked up in. Until it is set a picture member is refused,
    // so a loader that forgets it cannot let a missing picture through.
    void SetAssetsDirectory(std::string directory) { assets_ = std::move(directory); }
    // A picture member's text, unless empty, must name a file there.
    void CheckPicture(const JsonNode& node, const std::string& path, const std::string& expected) const;
    // Loaders of text held in memory (tests, tools) read pictures as names only.
    void SkipPictureCheck() { skipPictures_ = true; }

    // What the records' Check steps need from the data read before (another file's records).
    template <class C>
    void SetContext(const C& context) {
        context_ = &context;
        contextType_ = &typeid(C);
    }
    template <class C>
    const C& Context() const {
        if (!context_ || *contextType_ != typeid(C)) throw std::logic_error("the data loader has no such context");
        return *static_cast<const C*>(context_);
    }

    template <class T>
    void ReadValue(const JsonNode& node, T& out, const MemberRule& rule);

  private:
    struct Reference {
        std::string Table;
        std::string Name;
        JsonNode At;
        std::string Expected;
    };
    std::map<std::string, std::set<std::string>> tables_;
    std::map<std::string, std::map<std::string, std::string>> keysByFile_;  // file -> name -> pointer
    std::vector<Reference> references_;
    const void* context_ = nullptr;
    const std::type_info* contextType_ = nullptr;
    std::string assets_;
    bool skipPictures_ = false;
};

namespace definition_detail {

template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};

std::string ColorExpected();
// " above 0", " >= 0, <= 1", ... for a rule's bounds; "" for none.
std::string RangeText(const MemberRule& rule);
std::string Vec2Expected(const MemberRule& rule);
void CheckRange(const JsonNode& node, double value, const MemberRule& rule, std::string_view expected);
engine::Color ReadTint(const JsonNode& node, const MemberRule& rule);
engine::Vec2 ReadVec2(const JsonNode& node, const MemberRule& rule);
stageCellType ReadStageFlags(const JsonNode& node, const MemberRule& rule);

template <class T>
std::string ExpectedOf(const MemberRule& rule) {
    if (rule.Expected) return rule.Expected;
    if constexpr (CustomKind<T>) {
        return CustomValue<T>::Expected(rule);
    } else if constexpr (Defined<T>) {
        return "an object";
    } else if constexpr (IsList<T>::value) {
        return "a list";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "true or false";
    } else if constexpr (std::is_same_v<T, int>) {
        return "a whole number" + RangeText(rule);
    } else if constexpr (std::is_same_v<T, float>) {
        return "a number" + RangeText(rule);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "a text";
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        return ColorExpected();
    } else if constexpr (std::is_same_v<T, engine::Vec2>) {
        return Vec2Expected(rule);
    } else if constexpr (std::is_same_v<T, stageCellType>) {
        return "a list of colour flags (heart, blue, purple, yellow, green)";
    } else if constexpr (NamedEnum<T>) {
        const auto& table = EnumNames<T>::Table();
        if (!rule.Accept) return table.Choices();
        return table.Choices([&rule](T v) { return rule.Accept(int(v)); });
    } else {
        static_assert(!sizeof(T), "authored records hold the value kinds listed in definition.h");
    }
}

template <class Out, class R, class M>
void ReadMember(Loader& loader, const JsonNode& node, Out& out, const Member<R, M>& m) {
    auto value = node.OptionalMember(m.Name);
    if (!value) {
        if (m.Rule.Required) node.Member(m.Name, ExpectedOf<M>(m.Rule));  // throws: missing
        return;
    }
    loader.ReadValue(*value, out.*(m.Pointer), m.Rule);
}

// Numbers are read as int, float, Vec2 (both parts) or lists of them; each needs both bounds.
template <class M>
constexpr bool IsNumberKind() {
    if constexpr (IsList<M>::value)
        return IsNumberKind<typename M::value_type>();
    else
        return std::is_same_v<M, int> || std::is_same_v<M, float> || std::is_same_v<M, engine::Vec2>;
}
template <class R, class M>
constexpr bool Bounded(const Member<R, M>& m) {
    return !IsNumberKind<M>() || (m.Rule.HasMin && m.Rule.HasMax);
}
template <class Tuple>
constexpr bool AllNumbersBounded(const Tuple& members) {
    return std::apply([](const auto&... m) { return (Bounded(m) && ...); }, members);
}

template <class T>
concept OuterCheck = requires(T& t, const Place& p, Loader& l) { DefinitionOf<T>::Check(t, p, l); };
template <class T>
concept OwnCheck = requires(T& t, const Place& p, Loader& l) { T::Check(t, p, l); };

}  // namespace definition_detail

template <Defined T>
void Loader::Read(const JsonNode& node, T& out) {
    static_assert(definition_detail::AllNumbersBounded(MembersOf<T>()),
                  "every number member of an authored record declares both bounds (Between, AtLeast/Above "
                  "with AtMost): the range the game can run with");
    const auto members = MembersOf<T>();
    std::apply(
        [&](const auto&... m) {
            const std::array<std::string_view, sizeof...(m)> names{std::string_view(m.Name)...};
            node.Object(names);
            (definition_detail::ReadMember(*this, node, out, m), ...);
        },
        members);
    if constexpr (definition_detail::OuterCheck<T>)
        DefinitionOf<T>::Check(out, Place(node), *this);
    else if constexpr (definition_detail::OwnCheck<T>)
        T::Check(out, Place(node), *this);
}

template <class T>
void Loader::ReadValue(const JsonNode& node, T& out, const MemberRule& rule) {
    using namespace definition_detail;
    const std::string expected = ExpectedOf<T>(rule);
    if constexpr (CustomKind<T>) {
        CustomValue<T>::Read(*this, node, out, rule);
    } else if constexpr (Defined<T>) {
        Read(node, out);
    } else if constexpr (IsList<T>::value) {
        MemberRule itemRule = rule;
        itemRule.Expected = rule.ItemExpected;
        itemRule.Required = false;
        itemRule.NotEmpty = false;
        itemRule.MaxItems = 0;
        T list;
        const std::vector<JsonNode> items = node.Items(expected);
        if (rule.MaxItems != 0 && items.size() > rule.MaxItems)
            node.Refuse("a list of " + std::to_string(items.size()) + " items, more than the " +
                        std::to_string(rule.MaxItems) + " the game reads here");
        for (const JsonNode& item : items) {
            typename T::value_type element{};
            ReadValue(item, element, itemRule);
            list.push_back(std::move(element));
        }
        if (rule.NotEmpty && list.empty()) node.Fail(rule.EmptyExpected ? rule.EmptyExpected : expected);
        out = std::move(list);
    } else if constexpr (std::is_same_v<T, bool>) {
        out = node.Bool(expected);
    } else if constexpr (std::is_same_v<T, int>) {
        out = node.Int(expected);
        CheckRange(node, out, rule, expected);
    } else if constexpr (std::is_same_v<T, float>) {
        out = node.Number(expected);
        CheckRange(node, out, rule, expected);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = node.String(expected);
        if (out.empty()) {
            if (rule.NotEmpty) node.Fail(rule.EmptyExpected ? rule.EmptyExpected : expected);
            return;
        }
        if (rule.Key) Define(rule.Key, rule.KeyWord, out, node);
        if (rule.Refers) Refer(rule.Refers, out, node, expected);
        if (rule.Picture) CheckPicture(node, out, expected);
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        out = ReadTint(node, rule);
    } else if constexpr (std::is_same_v<T, engine::Vec2>) {
        out = ReadVec2(node, rule);
    } else if constexpr (std::is_same_v<T, stageCellType>) {
        out = ReadStageFlags(node, rule);
    } else if constexpr (NamedEnum<T>) {
        const T* value = EnumNames<T>::Table().Find(node.String(expected));
        if (!value || (rule.Accept && !rule.Accept(int(*value)))) node.Fail(expected);
        out = *value;
    } else {
        static_assert(!sizeof(T), "authored records hold the value kinds listed in definition.h");
    }
}

}  // namespace game::data
