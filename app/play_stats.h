// chainpaw --stats: the player's play, from the event journal and the stored progress, read only.
#pragma once

#include <string>

namespace game {
struct GameData;
}

namespace app {

// Prints the statistics to stdout (a table, or one JSON object); returns the exit code. A missing or
// damaged journal is said so and the rest is still shown; neither file is changed.
int PrintPlayStatistics(const std::string& progressPath, const std::string& journalPath, const game::GameData& data,
                        bool json);

}  // namespace app
