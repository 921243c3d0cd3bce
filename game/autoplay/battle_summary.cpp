/*
 * Turns a BattleSummary into one line of JSON, with the battle's members added to the object made
 * from the board's totals, and writes that line to a file.
 */
#include "game/autoplay/battle_summary.h"

#include <fstream>

#include "engine/json/json.h"

namespace game {

std::string BattleSummaryJson(const BattleSummary& s) {
    engine::Json j = engine::ToJson(s.Board);
    j["result"] = s.result;
    if (s.resultFrame) j["resultFrame"] = *s.resultFrame;
    j["hp"] = s.hp;
    j["maxHp"] = s.maxHp;
    j["kills"] = s.kills;
    j["totalMonsters"] = s.totalMonsters;
    j["wavesStarted"] = s.wavesStarted;
    // Made as an object up front, so a run without projectiles still gives {}; the stages array
    // below likewise gives [].
    engine::Json projectiles = engine::Json::object();
    for (const auto& [id, count] : s.projectiles) projectiles[id] = count;
    j["projectiles"] = std::move(projectiles);
    j["damageDealt"] = s.damageDealt;
    j["exp"] = s.exp;
    j["perks"] = s.perks;
    j["fevers"] = s.fevers;
    j["level"] = s.level;
    engine::Json stages = engine::Json::array();
    for (const BattleSummaryStage& b : s.stages) {
        engine::Json one = engine::Json::object();
        one["stage"] = b.stage;
        one["result"] = b.result;
        one["hp"] = b.hp;
        stages.push_back(std::move(one));
    }
    j["stages"] = std::move(stages);
    return j.dump() + "\n";
}

// Replaces whatever the file held. The stream is tested after close because buffered text may be
// written only then; a failed open ends in the same test. The error pointer may be null.
bool WriteBattleSummary(const BattleSummary& summary, const std::string& path, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << BattleSummaryJson(summary);
    out.close();
    if (out) return true;
    if (error) *error = "cannot write the summary to " + path;
    return false;
}

}  // namespace game
