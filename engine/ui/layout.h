// Layout vocabulary shared by the UI's users: the two layout axes, margins on the four sides of a
// rectangle, and a LayoutElement through which a rectangle tells whatever lays it out how large it
// wants to be. The engine itself arranges nothing by these; they are for components that do.
#pragma once

#include "engine/core/component.h"

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };

// Margins in layout units, each growing the rectangle outward on its side.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutElement : public Component {
  public:
    // Negative: not set, the layout decides.
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

}  // namespace engine::ui
