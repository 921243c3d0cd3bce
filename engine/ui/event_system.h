// Delivers pointer 0 to the UI: enter and exit as the pointer moves over objects, down, up and click,
// and drags (initialise, begin, drag, end). It runs in the input phase of each frame, after the
// Input module has latched the frame, and replays the frame's pointer events in their order, so a
// press and a release inside one frame still make a click.
//
// Targets: the object under the pointer is the topmost active graphic with raycastTarget (the
// reverse of draw order), clipped by masks. Down, up and click go to the first object from it up
// through its parents that handles them; a press is clicked when it is released over the same click
// handler and no drag began. The drag handler is found the same way at the press; once the pointer
// has moved dragThreshold pixels the drag begins, and a press taken by another object is let go
// (it gets its up, and no click). Enter and exit go to every object of the hovered chain that the
// pointer came into or left. A finger's (or a script's) hover ends when it lifts; the mouse's goes on.
//
//   engine.AddModule<engine::Input>();
//   engine.AddModule<engine::ui::EventSystem>(engine);
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/module.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::ui {

class UiRaycaster;

class EventSystem : public Module {
  public:
    // Adds the engine's raycaster when it has none.
    explicit EventSystem(Engine& engine);

    float dragThreshold = 10.0f;  // pixels

    void BeginFrame(Engine& engine) override;
    void OnSceneUnloading(Engine& engine) override;

    bool IsPointerOverUI(int pointerId = 0) const;
    // The object under the pointer as of its last event, or nullptr.
    Object* HoveredObject() const { return data_.pointerEnter.Get(); }
    const PointerEventData& Pointer() const { return data_; }

  private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position, bool endsHover);
    void Hover(Object* target);
    void ResetPress();

    Engine& engine_;
    UiRaycaster& raycaster_;
    PointerEventData data_;
    std::vector<Weak<Object>> hovered_;  // the hovered object and its parents, leaf first
    bool pressed_ = false;
};

}  // namespace engine::ui
