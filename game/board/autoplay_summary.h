// What a run of the built-in player did, written as one JSON object. The members come out in this
// order with no spacing, so the same seed gives the same text byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json/json.h"

namespace game {

struct AutoplaySummary {
    int stage = 0;  // the stage number (1 for the first), 0 for the test stage
    uint64_t seed = 0;
    int frames = 0;
    int touches = 0;  // presses on a cell (or bomb) that the board took and released
    int chains = 0;   // destruction sequences of normal chains
    int cellsDestroyed = 0;
    int bombsMade = 0;
    int bombsExploded = 0;
    int countSent = 0;       // the counts the destruction sequences gave to trails
    int countDelivered = 0;  // the counts that reached the battle model
    int trailsInFlight = 0;  // trails still flying at the end

    static constexpr auto Fields() {
        return std::tuple{engine::JsonField{"stage", &AutoplaySummary::stage},
                          engine::JsonField{"seed", &AutoplaySummary::seed},
                          engine::JsonField{"frames", &AutoplaySummary::frames},
                          engine::JsonField{"touches", &AutoplaySummary::touches},
                          engine::JsonField{"chains", &AutoplaySummary::chains},
                          engine::JsonField{"cellsDestroyed", &AutoplaySummary::cellsDestroyed},
                          engine::JsonField{"bombsMade", &AutoplaySummary::bombsMade},
                          engine::JsonField{"bombsExploded", &AutoplaySummary::bombsExploded},
                          engine::JsonField{"countSent", &AutoplaySummary::countSent},
                          engine::JsonField{"countDelivered", &AutoplaySummary::countDelivered},
                          engine::JsonField{"trailsInFlight", &AutoplaySummary::trailsInFlight}};
    }
};

// The summary as one line of JSON with a final newline.
std::string AutoplaySummaryJson(const AutoplaySummary& summary);
// Writes the summary to path. Returns false and fills error when the file cannot be written.
bool WriteAutoplaySummary(const AutoplaySummary& summary, const std::string& path,
                          std::string* error = nullptr);

}  // namespace game
