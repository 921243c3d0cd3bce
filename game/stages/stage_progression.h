// The stored progress: entry i is the clear record of stage i. Cleared stages form a prefix of the
// stage table, so the number of records is the index of the next stage to play.
//
// Stored as one compact JSON object with the single member "Stages", an array of objects with the
// five integer members in declaration order, all always written. Reading is lenient about member
// order, whitespace, unknown members and missing members (0, or an empty list), and strict about
// types: a member of the wrong type makes the whole document unreadable (StoredFormatError).
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "game/stages/stage_clear_info.h"

namespace game {

struct StageProgression {
    std::vector<StageClearInfo> Stages;

    bool operator==(const StageProgression&) const = default;
};

// A stored document that parses as JSON but does not have the expected shape.
class StoredFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void to_json(nlohmann::ordered_json& j, const StageProgression& p);
void from_json(const nlohmann::ordered_json& j, StageProgression& p);

}  // namespace game
