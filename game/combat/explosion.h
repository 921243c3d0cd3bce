// A blast: as soon as it first runs it damages every live monster within its radius once (the
// radius and its visual grown by the colour's size buff, the damage by its damage buff), then stays
// on screen for a while and removes itself. No projectile events, no slow.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/common/cell_color.h"

namespace game {

class Monster;

class Explosion : public engine::Component {
  public:
    float damageMultiplier = 1.0f;  // share of the player's basic attack value per monster in reach
    float destroyAfter = 0.5f;      // seconds of game time from the blast to removal
    float range = 1.0f;             // radius before the size buff
    game::CellColor Color = game::CellColor::Normal;
    engine::Weak<engine::Object> scaleTm;  // the visual scaled by the size buff

  protected:
    void Start() override;

  private:
    engine::Routine Blast();
};

}  // namespace game
