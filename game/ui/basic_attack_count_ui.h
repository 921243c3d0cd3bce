// The basic-attack stack: how many basic shots the next attack phase fires.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "game/ui/hud_order.h"

namespace game {

class BasicAttackCountUI : public engine::Component {
  public:
    engine::Weak<engine::ui::Label> text;

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Update() override;
};

}  // namespace game
