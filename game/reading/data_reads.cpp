/*
 * Opens authored JSON files and turns their lists into colours and points. Each reader passes one
 * text of what it expects to every check, so a wrong type, length or range is reported in the same
 * words.
 */
#include "game/reading/data_reads.h"

namespace game::data {

DataFile::DataFile(const std::string& directory, const std::string& fileName)
    : name(directory + "/" + fileName) {
    // Assigned in the body because document is declared before name and so is initialised first;
    // in the initialiser list it would read a name not yet built.
    document = JsonNode::ParseFile(name, name);
}

engine::Color ReadTint(const JsonNode& node) {
    constexpr const char* kExpected =
        "a colour as a list of four numbers from 0 to 1 (red, green, blue, alpha)";
    auto items = node.Items(kExpected);
    if (items.size() != 4) node.Fail(kExpected);
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
        v[i] = items[i].Number(kExpected);
        // A value out of range is reported at its own place in the list, a wrong length at the
        // list itself.
        if (v[i] < 0.0f || v[i] > 1.0f) items[i].Fail(kExpected);
    }
    return {v[0], v[1], v[2], v[3]};
}

engine::Vec2 ReadVec2(const JsonNode& node, bool positive) {
    const char* expected = positive ? "two numbers above 0, [x, y]" : "two numbers, [x, y]";
    auto items = node.Items(expected);
    if (items.size() != 2) node.Fail(expected);
    engine::Vec2 v{items[0].Number(expected), items[1].Number(expected)};
    if (positive && (v.x <= 0.0f || v.y <= 0.0f)) node.Fail(expected);
    return v;
}

}  // namespace game::data
