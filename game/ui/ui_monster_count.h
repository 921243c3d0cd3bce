// Monsters killed out of the stage's total, as "killed/total".
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "game/ui/hud_order.h"

namespace game {

class UIMonsterCount : public engine::Component {
  public:
    engine::Weak<engine::ui::Label> Text;

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;
};

}  // namespace game
