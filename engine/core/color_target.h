// A component that shows a colour. Animation colour tracks write through it, so a clip can flash a
// sprite or fade a label without knowing which kind of component draws it.
#pragma once

#include "engine/core/math.h"

namespace engine {

class ColorTarget {
  public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine
