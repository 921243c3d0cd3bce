// What the event system hands to UI components. A component receives an event by implementing the
// matching interface; the event system finds the first object, from the one under the pointer up
// through its parents, with an active and enabled component that implements it, and calls every such
// component of that object. Enter and exit go to every object of the hovered chain instead.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace engine::ui {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};       // screen pixels, y down
    Vec2 delta{};          // since the pointer's previous event, screen pixels, y down
    Vec2 pressPosition{};  // where the current press began
    float screenHeight = 0.0f;
    Weak<Object> pointerEnter;     // the object under the pointer
    Weak<Object> pointerPress;     // the object that took the press (down or click handler)
    Weak<Object> rawPointerPress;  // the object under the pointer when it went down
    Weak<Object> pointerDrag;      // the object that takes the drags of this press
    bool eligibleForClick = false;
    bool dragging = false;

    // The same in UI world coordinates (pixels, y up).
    Vec2 WorldPosition() const { return {position.x, screenHeight - position.y}; }
    Vec2 WorldDelta() const { return {delta.x, -delta.y}; }
};

// Shared root of the handler interfaces. A component that implements handlers but should let events
// pass on to its parents for now (a slider that is not interactive) answers false.
class IUiEventHandler {
  public:
    virtual ~IUiEventHandler() = default;
    virtual bool ReceivesUiEvents() const { return true; }
};

class IPointerEnterHandler : public virtual IUiEventHandler {
  public:
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler : public virtual IUiEventHandler {
  public:
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
class IPointerDownHandler : public virtual IUiEventHandler {
  public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IUiEventHandler {
  public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IUiEventHandler {
  public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
// Sent at the press to the object that will take its drags, before any drag begins.
class IInitializePotentialDragHandler : public virtual IUiEventHandler {
  public:
    virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IUiEventHandler {
  public:
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler : public virtual IUiEventHandler {
  public:
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IUiEventHandler {
  public:
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine::ui
