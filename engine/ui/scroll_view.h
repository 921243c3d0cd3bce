// A viewport in which a content rectangle moves: dragged by the pointer, carried on by inertia after
// the release, and kept inside its bounds by an elastic spring or a hard clamp.
//
// Positions and velocity are in the content's anchoredPosition units (its parent's layout units),
// velocity per second. Motion runs on real time, so lists keep gliding while the game is paused.
// Each frame without a drag the velocity is multiplied by decelerationRate^dt (the fraction left
// after one second) and stops below 1 unit/s; during a drag it follows the content's own motion.
// Touching the view stops it at once. The view clips nothing by itself: put a RectMask on the
// viewport to hide the content outside it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/event.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    Weak<RectTransform> content;
    Weak<RectTransform> viewport;  // empty: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // smoothing time, in seconds, of the spring back into bounds
    bool inertia = true;
    float decelerationRate = 0.135f;
    Event<> onBeginDrag;
    Event<> onEndDrag;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }
    // How far the content must move (in its position units) to be back inside its bounds: zero when
    // it is inside or when the movement is unrestricted.
    Vec2 OutOfBounds() const { return Offset({}); }

    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    RectTransform* View() const;
    bool ParentPlacement(UiPlacement& out) const;
    // The offset that brings the content back in bounds once it has moved by delta.
    Vec2 Offset(Vec2 delta) const;
    Vec2 ViewSize() const;
    void SetContentPosition(Vec2 position);

    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 previous_{};
    bool hasPrevious_ = false;
};

}  // namespace engine::ui
