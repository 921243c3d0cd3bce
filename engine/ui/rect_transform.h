// Layout rectangles of the UI.
//
// Coordinates. Layout units are the canvas's units (the 1080 x 1920 reference, see canvas.h), x to
// the right and y up. UI world coordinates are screen pixels with y up and (0, 0) at the bottom-left
// corner; screen coordinates (input, drawing) are pixels with y down from the top-left corner.
//
// A rectangle sits in its parent's rectangle: its anchors are fractions of the parent's rectangle
// (anchorMin = anchorMax pins one point, different values stretch), sizeDelta is its size minus the
// anchors' span, pivot is the fraction of itself that anchoredPosition places, measured from the
// anchors' reference point (the anchors lerped by pivot). The object's local scale scales the
// rectangle and its children about the pivot; rotation does not move or turn the rectangle (see the
// draw list for how it reaches the renderer). A UI object's place comes from its RectTransform
// alone: its Object local position is not used.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace engine::ui {

class Canvas;

// Where a rectangle lies: its local points (relative to its pivot, in layout units) map to UI world
// points as origin + scale * local.
struct UiPlacement {
    Vec2 origin{};     // the pivot's world position
    Vec2 scale{1, 1};  // world units per local unit
    Rect local{};      // the rectangle relative to its pivot
    Vec2 ToWorld(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    Vec2 ToLocal(Vec2 world) const {
        return {scale.x != 0 ? (world.x - origin.x) / scale.x : 0.0f,
                scale.y != 0 ? (world.y - origin.y) / scale.y : 0.0f};
    }
    Rect WorldRect() const;
};

// Final, so the UI walk can know it by its exact type (see ui_tree.cpp).
class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 anchoredPosition{};

    // Computed from the parents each time they are asked for.
    UiPlacement Placement() const;
    Rect LocalRect() const { return Placement().local; }
    Vec2 Size() const;
    Rect WorldRect() const { return Placement().WorldRect(); }
    Rect ScreenRect() const;
    Vec2 WorldPosition() const { return Placement().origin; }
    // Moves anchoredPosition so that the pivot lands on a world point. Does nothing on a root.
    void SetWorldPosition(Vec2 world);
    // Sets sizeDelta so that the rectangle gets this size with its current anchors.
    void SetSize(Vec2 size);
    // Stretches over the whole parent: anchors (0, 0)-(1, 1), no size difference, no offset.
    void Stretch();

    // The RectTransform of the parent object, or nullptr at the top of a UI tree.
    RectTransform* ParentRect() const;
    // The canvas at the top of this UI tree, or nullptr when there is none.
    Canvas* RootCanvas() const;

    // The object's RectTransform, added when it has none.
    static RectTransform& Require(Object& object);
};

// The place of a child rectangle inside its parent's.
UiPlacement PlaceChild(const UiPlacement& parent, const RectTransform& child);

// A new child object carrying a RectTransform.
RectTransform& CreateUiObject(Object& parent, std::string name);

}  // namespace engine::ui
