// The stored clear record of one stage: the best remaining hit points over all clears and the perk
// levels of the last clear. Stored as an object with the five integer members in this order.
#pragma once

#include <tuple>

#include "engine/json/json.h"

namespace game {

struct StageClearInfo {
    int HpPercent = 0;
    int BlueLevel = 0;
    int PurpleLevel = 0;
    int YellowLevel = 0;
    int GreenLevel = 0;

    bool operator==(const StageClearInfo&) const = default;

    static constexpr auto Fields() {
        return std::tuple{engine::JsonField{"HpPercent", &StageClearInfo::HpPercent},
                          engine::JsonField{"BlueLevel", &StageClearInfo::BlueLevel},
                          engine::JsonField{"PurpleLevel", &StageClearInfo::PurpleLevel},
                          engine::JsonField{"YellowLevel", &StageClearInfo::YellowLevel},
                          engine::JsonField{"GreenLevel", &StageClearInfo::GreenLevel}};
    }
};

}  // namespace game
