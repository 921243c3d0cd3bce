// Progress towards the next experience level, and the player's level (counted from 1) beside it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "game/ui/hud_order.h"

namespace game {

class PlayerExpUI : public engine::Component {
  public:
    engine::Weak<engine::ui::Slider> slider;
    engine::Weak<engine::ui::Label> levelText;  // may be empty

    static std::string LevelCaption(int level);

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;

  private:
    int shownLevel = -1;  // the text is rewritten only when the level changes
};

}  // namespace game
