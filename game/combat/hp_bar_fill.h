// Marks the fill object inside a monster's hit-point bar; the monster scales it to the hit points left.
#pragma once

#include "engine/core/component.h"

namespace game {

class HPBarFill : public engine::Component {};

}  // namespace game
