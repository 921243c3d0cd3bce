// What this battle came to, on the result panels under the stars or the defeat: monsters killed,
// the longest chain, fevers started and the time it took.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "game/ui/hud_order.h"

namespace game {

struct BattleResultStats {
    int Kills = 0;
    int LongestChain = 0;
    int Fevers = 0;
    float Seconds = 0.0f;  // game time from the battle's first frame to its result
};

class UIResultStats : public engine::Component {
  public:
    // The panels' labels; each is written once, when its panel first shows.
    engine::Weak<engine::ui::Label> winText;
    engine::Weak<engine::ui::Label> loseText;
    // The board's longest chain of the battle, set by the scene; none counts 0.
    std::function<int()> LongestChain;

    static std::string Describe(const BattleResultStats& stats);
    const BattleResultStats& Stats() const { return stats; }

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void WriteOnce(engine::Weak<engine::ui::Label>& label, bool& written);

    BattleResultStats stats;
    double startTime = 0.0;
    bool ended = false;
    bool winWritten = false;
    bool loseWritten = false;
};

}  // namespace game
