/*
 * Collects the battle's figures on every update until the model reports a result, then leaves them
 * frozen. Each panel's label is filled from them the first time it is found active, so the figures
 * must be gathered before the labels are tried.
 */
#include "game/ui/ui_result_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/battle/battle_model.h"

namespace game {

std::string UIResultStats::Describe(const BattleResultStats& s) {
    // Negative time counts as 0 and fractions are dropped: 125.9 seconds becomes 125, shown as
    // 2:05.
    const int total = int(std::floor(std::max(0.0f, s.Seconds)));
    return fmt::format("Kills {}    Longest chain {}\nFevers {}    Time {}:{:02}", s.Kills, s.LongestChain,
                       s.Fevers, total / 60, total % 60);
}

void UIResultStats::Start() {
    startTime = GetEngine().GetTime().time;
}

void UIResultStats::Update() {
    const BattleModel* model = BattleModel::Instance();
    if (!model) return;
    // The battle's figures stop with its result, however long the panels then stay up.
    if (!ended) {
        stats.Kills = model->KillCount;
        stats.LongestChain = LongestChain ? LongestChain() : 0;
        stats.Fevers = model->feverCount;
        stats.Seconds = float(GetEngine().GetTime().time - startTime);
        // Set after the figures are copied, so the frame that brings the result is still counted.
        ended = model->Result() != BattleModel::ResultState::Playing;
    }
    WriteOnce(winText, winWritten);
    WriteOnce(loseText, loseWritten);
}

void UIResultStats::WriteOnce(engine::Weak<engine::ui::Label>& label, bool& written) {
    engine::ui::Label* l = label.Get();
    // A label that is missing or hidden stays unwritten and is tried again on the next update.
    if (written || !l || !l->GetObject().ActiveInHierarchy()) return;
    l->text = Describe(stats);
    written = true;
}

}  // namespace game
