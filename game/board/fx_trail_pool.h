// Creates the energy trails. It keeps no pool: every trail is a new copy of the template and
// removes itself shortly after it arrives.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/common/cell_color.h"

namespace game {

class FxTrail;

class FxTrailPool : public engine::Component {
  public:
    std::string TrailPrefab;  // template whose root carries an FxTrail; it is built inactive

    // A trail at position (unrotated) carrying color and count, counted in flight from now on.
    // Returns it, or nullptr when the template is missing.
    FxTrail* Spawn(engine::Vec2 position, CellColor color, int count);
};

}  // namespace game
