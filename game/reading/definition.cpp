/*
 * Turns a file or a text into a DataFile, keeps the name tables, and reads colours, vectors and
 * flag lists for the Loader's ReadValue. While records are read, Define fills the tables and Refer
 * only queues; CheckReferences then compares the two, so it has to run after the files that define
 * the names. Queued nodes point into their documents, so each DataFile must still be alive at that
 * call.
 */
#include "game/reading/definition.h"
#include "engine/core/json_depth.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace game::data {

const NameTable<CellColor>& EnumNames<CellColor>::Table() {
    // The colours name themselves; the table only gathers them.
    static const NameTable<CellColor> table("colours", [] {
        std::vector<NameEntry<CellColor>> entries;
        for (CellColor c : kAllCellColors) entries.push_back({ToString(c).data(), c});
        return entries;
    }());
    return table;
}

void Loader::CheckPicture(const JsonNode& node, const std::string& path, const std::string& expected) const {
    if (skipPictures_) return;
    // A logic_error, not a DataError: the program forgot SetAssetsDirectory, and no edit to the
    // data would help.
    if (assets_.empty())
        throw std::logic_error("the data loader reads a picture member (" + node.File() + " at " + node.Pointer() +
                               ") without knowing the assets folder");
    // With an error_code, is_regular_file gives false on a file system error instead of throwing,
    // so that case gets the same message as a missing picture.
    std::error_code ec;
    if (path.find("..") != std::string::npos || !std::filesystem::is_regular_file(assets_ + "/" + path, ec))
        node.Fail(expected + " (no picture " + path + " under " + assets_ + ")");
}

DataFile::DataFile(const std::string& directory, const std::string& fileName)
    : name(directory + "/" + fileName) {
    // Parsed in the body because document is declared before name: in the initialiser list it
    // would be built while name is still unset.
    document = JsonNode::ParseFile(name, name);
}

DataFile DataFile::Open(const std::string& path) {
    DataFile file;
    file.name = path;
    file.document = JsonNode::ParseFile(path, path);
    return file;
}

// Applies the size and nesting limits of ParseFile, in the same order, before the parser sees the
// text.
DataFile DataFile::FromText(const std::string& text, const std::string& name) {
    DataFile file;
    file.name = name;
    if (text.size() > kMaxDataFileBytes)
        throw DataError(name + ": refused: " + std::to_string(text.size()) + " bytes, more than an authored file may hold (" +
                        std::to_string(kMaxDataFileBytes) + ")");
    if (auto problem = engine::JsonNestingProblem(text); !problem.empty())
        throw DataError(name + ": refused: " + problem);
    try {
        file.document = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::exception& e) {  // a syntax error, or a number past double's range
        throw DataError(name + ": invalid JSON: " + e.what());
    }
    return file;
}

// A missing member or one that is not a list is a DataError, but an index past the end throws
// std::out_of_range from at(), so pass an index known to be in the list.
JsonNode Place::Item(std::string_view member, size_t index) const {
    return node_.Member(member, "a list").Items("a list").at(index);
}

void Place::Fail(std::string_view member, std::string_view expected) const {
    if (auto m = node_.OptionalMember(member)) m->Fail(expected);
    // Throws for the absent member, with its own pointer and "found nothing".
    node_.Member(member, expected);
    node_.Fail(expected);  // not reached: the member is missing
}

// Unlike Fail, a missing member is reported at the record itself.
void Place::Refuse(std::string_view member, std::string_view why) const {
    if (auto m = node_.OptionalMember(member)) m->Refuse(why);
    node_.Refuse(why);
}

// Uniqueness is per file and across tables: one file cannot use "a" for records of two different
// tables, while two files may both define "a", which then stands once in the table's set.
void Loader::Define(const char* table, const char* word, const std::string& name, const JsonNode& at) {
    auto& keys = keysByFile_[at.File()];
    if (auto it = keys.find(name); it != keys.end())
        at.Refuse("the " + std::string(word) + " \"" + name + "\" is used twice, first at " + it->second);
    keys.emplace(name, at.Pointer());
    tables_[table].insert(name);
}

void Loader::Add(const std::string& table, const std::string& name) {
    tables_[table].insert(name);
}

bool Loader::Has(const std::string& table, const std::string& name) const {
    auto it = tables_.find(table);
    return it != tables_.end() && it->second.count(name) != 0;
}

void Loader::Refer(const char* table, const std::string& name, const JsonNode& at, std::string expected) {
    references_.push_back({table, name, at, std::move(expected)});
}

void Loader::CheckReferences() {
    // The queue is emptied before checking, so a throw below leaves no old references for the next
    // call.
    std::vector<Reference> pending = std::move(references_);
    references_.clear();
    for (const Reference& r : pending) {
        if (Has(r.Table, r.Name)) continue;
        bool elsewhere = false;
        // Searching the other tables only picks the wording: a name of the wrong sort gives "is
        // not a ...", an unknown one "no ... is named".
        for (const auto& [table, names] : tables_) elsewhere = elsewhere || names.count(r.Name) != 0;
        const std::string why = elsewhere ? "\"" + r.Name + "\" is not a " + r.Table
                                          : "no " + r.Table + " is named \"" + r.Name + "\"";
        throw DataError(r.At.File() + " at " + (r.At.Pointer().empty() ? "/" : r.At.Pointer()) +
                        ": expected " + r.Expected + ", found " + Describe(r.At.Value()) + "; " + why);
    }
}

namespace definition_detail {

std::string ColorExpected() {
    return "a colour as a list of four numbers from 0 to 1 (red, green, blue, alpha)";
}

// The leading space lets the text follow "a number" directly: an exclusive minimum of 0 with a
// maximum of 1 gives " above 0, <= 1".
std::string RangeText(const MemberRule& rule) {
    auto number = [](double v) {
        // std::to_string writes six decimals: 0.5 comes as "0.500000" and is cut to "0.5"; 10 is
        // cut to "10." and then loses the point.
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    std::string text;
    if (rule.HasMin) text += (rule.MinExclusive ? " above " : " >= ") + number(rule.Min);
    if (rule.HasMax) text += (text.empty() ? " <= " : ", <= ") + number(rule.Max);
    return text;
}

std::string Vec2Expected(const MemberRule& rule) {
    return "two numbers" + RangeText(rule) + ", [x, y]";
}

void CheckRange(const JsonNode& node, double value, const MemberRule& rule, std::string_view expected) {
    // Written as negated comparisons so that a NaN counts as out of range.
    const bool low = rule.HasMin && (rule.MinExclusive ? !(value > rule.Min) : !(value >= rule.Min));
    const bool high = rule.HasMax && !(value <= rule.Max);
    if (!low && !high) return;
    // The expected text may be the author's words alone; the range is always said.
    std::string range = RangeText(rule);
    if (!range.empty() && range.front() == ' ') range.erase(0, 1);
    node.Refuse("expected " + std::string(expected) + ", found " + Describe(node.Value()) + "; the range is " + range);
}

engine::Color ReadTint(const JsonNode& node, const MemberRule& rule) {
    const std::string expected = rule.Expected ? rule.Expected : ColorExpected();
    auto items = node.Items(expected);
    if (items.size() != 4) node.Fail(expected);
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
        v[i] = items[i].Number(expected);
        // Fails at the single part, so [1, 0, 2, 1] is reported with a pointer ending in /2.
        if (v[i] < 0.0f || v[i] > 1.0f) items[i].Fail(expected);
    }
    return {v[0], v[1], v[2], v[3]};
}

engine::Vec2 ReadVec2(const JsonNode& node, const MemberRule& rule) {
    const std::string expected = rule.Expected ? rule.Expected : Vec2Expected(rule);
    auto items = node.Items(expected);
    if (items.size() != 2) node.Fail(expected);
    engine::Vec2 v{items[0].Number(expected), items[1].Number(expected)};
    // At the part out of range, so the message shows its value.
    CheckRange(items[0], v.x, rule, expected);
    CheckRange(items[1], v.y, rule, expected);
    return v;
}

stageCellType ReadStageFlags(const JsonNode& node, const MemberRule& rule) {
    const std::string expected = rule.Expected ? rule.Expected : ExpectedOf<stageCellType>(rule);
    const NameTable<stageCellType>& table = StageCellFlagNames();
    stageCellType flags = stageCellType::none;
    for (const JsonNode& item : node.Items(expected)) {
        const stageCellType* flag = table.Find(item.String(expected));
        if (!flag) item.Fail(table.Choices());
        // Repeats are found by shared bits, so this relies on the flags having separate bits. An
        // empty list passes and gives none.
        if ((int(flags) & int(*flag)) != 0) item.Refuse("this colour flag is listed twice");
        flags |= *flag;
    }
    return flags;
}

}  // namespace definition_detail

}  // namespace game::data
