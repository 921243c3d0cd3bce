// Reads shared by every authored-data loader: a parsed file and the small value shapes (colours,
// points) that several files use.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/math.h"
#include "game/reading/json_node.h"

namespace game::data {

// One parsed file; the document stays alive while its nodes are read.
struct DataFile {
    nlohmann::ordered_json document;
    std::string name;
    DataFile(const std::string& directory, const std::string& fileName);
    JsonNode Root() const { return JsonNode(document, name); }
};

// [r, g, b, a], each from 0 to 1.
engine::Color ReadTint(const JsonNode& node);
// [x, y]; positive asks for both above 0.
engine::Vec2 ReadVec2(const JsonNode& node, bool positive = false);

}  // namespace game::data
