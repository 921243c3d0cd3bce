// Walks the UI trees of an engine in draw order and answers what lies under a point.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::ui {

struct UiNode {
    Object* object = nullptr;
    UiPlacement placement;
    Rect worldRect{};
    bool clipped = false;
    Rect clip{};  // world coordinates, when clipped
    float rotation = 0.0f;
};

// Every active object of every active canvas, in draw order (see ui_draw.h). Pointers are good
// until the scene changes.
std::vector<UiNode> CollectUiNodes(const Engine& engine);

// The topmost object whose active graphic with raycastTarget contains the screen point (pixels,
// y down), or nullptr.
Object* RaycastUi(const Engine& engine, Vec2 screenPosition);

// Whether the pointer is over a UI element that catches it (an input blocker counts). A pointer that
// is not on the screen (no finger down, no mouse in the window) is over nothing.
bool IsPointerOverUI(const Engine& engine, int pointerId = 0);

}  // namespace engine::ui
