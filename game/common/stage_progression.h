// The stored progress: entry i is the clear record of stage i. Cleared stages form a prefix of the
// stage table, so the number of records is the index of the next stage to play.
//
// Stored as one compact JSON object with the single member "Stages", an array of clear records,
// every member always written. Reading ignores member order, whitespace and unknown members, and
// reads missing members as 0 or an empty list.
#pragma once

#include <tuple>
#include <vector>

#include "engine/json/json.h"
#include "game/common/stage_clear_info.h"

namespace game {

struct StageProgression {
    std::vector<StageClearInfo> Stages;

    bool operator==(const StageProgression&) const = default;

    static constexpr auto Fields() {
        return std::tuple{engine::JsonField{"Stages", &StageProgression::Stages}};
    }
};

}  // namespace game
