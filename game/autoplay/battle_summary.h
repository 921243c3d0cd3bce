// What a run of the built-in player did: the board's totals first, then the battle's. The board's
// totals, the projectiles and the damage count over the whole run (a run may span replays); the
// result, hit points, kills, waves, experience, perks, fevers and level are those of the battle on
// at the end, and resultFrame (written only once the result is decided) the frame it came in; stages lists every battle played, replays included. Written as one JSON object with its members always in this order and no spacing, so
// the same seed gives the same text byte for byte.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/board/autoplay_summary.h"

namespace game {

// One battle of the run, in the order played: its stage number (1-based, as the summary's stage),
// how it ended ("Win", "Lose", or "Playing" when the run ended first) and the hit points left.
struct BattleSummaryStage {
    int stage = 0;
    std::string result = "Playing";
    int hp = 0;
};

struct BattleSummary {
    AutoplaySummary Board;
    std::string result = "Playing";  // "Win", "Lose" or "Playing"
    // The frame of the run (1 for the first) in which that result was decided; none while playing.
    std::optional<int> resultFrame;
    int hp = 0;
    int maxHp = 0;
    int kills = 0;
    int totalMonsters = 0;  // monsters the stage's waves hold
    int wavesStarted = 0;
    std::map<std::string, int> projectiles;  // created, by template id (ordered by id)
    int64_t damageDealt = 0;                 // damage the monsters took, as their hits reported it
    int exp = 0;                             // experience gained in all, spent levels included
    std::vector<std::string> perks;          // perk ids gained, in order
    int fevers = 0;
    int level = 0;
    std::vector<BattleSummaryStage> stages;  // every battle of the run, in order
};

// The summary as one line of JSON with a final newline.
std::string BattleSummaryJson(const BattleSummary& summary);
// Writes the summary to path. Returns false and fills error when the file cannot be written.
bool WriteBattleSummary(const BattleSummary& summary, const std::string& path, std::string* error = nullptr);

}  // namespace game
