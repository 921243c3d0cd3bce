/*
 * Converts the progress to and from JSON, for the library to find by the names to_json and
 * from_json. Both directions walk the same field table, and each reading failure throws
 * StoredFormatError with the path of the bad value, such as "/Stages/2/HpPercent".
 */
#include "game/stages/stage_progression.h"

#include <limits>
#include <string>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// Entry i must name the member that FieldOf returns for i, and both loops stop at 5, so a new
// member needs a change in all of these places.
constexpr const char* kFields[] = {"HpPercent", "BlueLevel", "PurpleLevel", "YellowLevel", "GreenLevel"};

int* FieldOf(StageClearInfo& info, int i) {
    int* fields[] = {&info.HpPercent, &info.BlueLevel, &info.PurpleLevel, &info.YellowLevel,
                     &info.GreenLevel};
    return fields[i];
}

int ReadInt(const Json& value, const std::string& where) {
    if (value.is_number_integer()) {
        // Both signed and unsigned integers land here; anything outside int is not ours.
        if (value.is_number_unsigned()) {
            // Only the upper bound matters here: 2147483647 is returned, while 2147483648 drops to
            // the throw below, as does 3.0, which the library holds as a float.
            auto u = value.get<uint64_t>();
            if (u <= uint64_t(std::numeric_limits<int>::max())) return int(u);
        } else {
            auto s = value.get<int64_t>();
            if (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max()) return int(s);
        }
    }
    throw StoredFormatError(where + ": expected an integer, found " + value.dump());
}

}  // namespace

void to_json(Json& j, const StageProgression& p) {
    Json stages = Json::array();
    for (const StageClearInfo& info : p.Stages) {
        // FieldOf hands out mutable pointers, so the const record is copied first.
        StageClearInfo copy = info;
        Json record = Json::object();
        for (int i = 0; i < 5; ++i) record[kFields[i]] = *FieldOf(copy, i);
        stages.push_back(std::move(record));
    }
    j = Json::object();
    j["Stages"] = std::move(stages);
}

void from_json(const Json& j, StageProgression& p) {
    if (!j.is_object()) throw StoredFormatError("the document is not a JSON object");
    // Cleared before the records are read: a throw at record 2 leaves p with records 0 and 1, so p
    // is not to be used after a failure.
    p.Stages.clear();
    auto stages = j.find("Stages");
    if (stages == j.end()) return;
    if (!stages->is_array()) throw StoredFormatError("/Stages: expected an array, found " + stages->dump());
    for (size_t i = 0; i < stages->size(); ++i) {
        const Json& record = (*stages)[i];
        const std::string where = "/Stages/" + std::to_string(i);
        if (!record.is_object())
            throw StoredFormatError(where + ": expected an object, found " + record.dump());
        StageClearInfo info;
        for (int f = 0; f < 5; ++f) {
            auto it = record.find(kFields[f]);
            if (it != record.end()) *FieldOf(info, f) = ReadInt(*it, where + "/" + kFields[f]);
        }
        p.Stages.push_back(info);
    }
}

}  // namespace game
