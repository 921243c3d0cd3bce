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

class Canvas;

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
// is not on the screen (no finger down, no mouse in the window) is over nothing. Within a frame the
// answer is the frame's shared hit (see ui_raycaster.h).
bool IsPointerOverUI(const Engine& engine, int pointerId = 0);

// --- the pieces the raycaster is made of ---

// The root canvases of the scene in draw order, found by walking every object from the scene's roots
// (what an engine without a raycaster does).
void FindRootCanvases(const Engine& engine, std::vector<Canvas*>& out);
// Whether an enabled canvas is the top of a UI tree that is shown: its object and every parent are
// active and not being destroyed, its object has a RectTransform and no parent has one.
bool IsShownRootCanvas(const Canvas& canvas);
// Whether the object has an active and enabled graphic with raycastTarget.
bool CatchesPointer(const Object& object);
// The topmost object that catches the pointer at a screen point among root canvases in draw order.
// It walks the trees from the top down and stops at the first catch, allocating nothing.
Object* RaycastCanvases(const std::vector<Canvas*>& canvases, Vec2 screenSize, Vec2 screenPosition);

}  // namespace engine::ui
