// What lies under the pointer, for everything that asks within a frame.
//
// The raycaster keeps the enabled canvases as they are enabled and disabled, so finding the UI trees
// never walks the scene's other objects, and it answers the hit test from one walk of the UI trees
// that the askers of a frame share: the event system's hover and the board's pointer-over-UI test
// ask about the same point in the same frame, and only the first pays for it.
//
// A shared hit is walked again when the frame, the point or the screen changes, when a canvas, a
// graphic or a mask is enabled or disabled, when the event system has called a handler (which may
// change anything), or when the object it found no longer catches the pointer (destroyed, or its
// graphic stopped being a target). Outside a frame (tests, drivers between frames) every ask walks.
//
// The event system adds one to its engine when there is none; the board adds one for its own use.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/module.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::ui {

class Canvas;

class UiRaycaster : public Module {
  public:
    // Takes in the canvases that were enabled before the raycaster was added.
    explicit UiRaycaster(Engine& engine);

    static UiRaycaster* Of(const Engine& engine);
    // The engine's raycaster, added when it has none. Call it while setting up, not from a module
    // call of a running frame.
    static UiRaycaster& Require(Engine& engine);

    // The root canvases (see canvas.h) in draw order: lower sortOrder first, equal orders in scene
    // order. Good until the next call.
    const std::vector<Canvas*>& RootCanvases();

    // The topmost object whose active graphic with raycastTarget contains the screen point (pixels,
    // y down), or nullptr: a fresh walk.
    Object* Raycast(Vec2 screenPosition);
    // The same, shared with the frame's other askers of the same point.
    Object* HitAt(Vec2 screenPosition);
    // The shared hit at the pointer's position; nullptr for a pointer that is not on the screen.
    Object* PointerHit(int pointerId = 0);

    // Something that can change the hit happened; the next ask walks again.
    void NoteUiChange() { ++version_; }

    // Walks of the UI trees so far, for tests and benchmarks.
    uint64_t WalkCount() const { return walks_; }
    size_t EnabledCanvasCount() const { return canvases_.size(); }

  private:
    friend class Canvas;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    bool SceneOrderBefore(const Object& a, const Object& b);

    struct SharedHit {
        bool valid = false;
        int frame = 0;
        Vec2 position{};
        Vec2 screen{};
        uint64_t version = 0;
        bool hadHit = false;
        Weak<Object> hit;
    };

    Engine& engine_;
    std::vector<Canvas*> canvases_;  // every enabled canvas, root or not
    std::vector<Canvas*> ordered_;   // the roots among them, in draw order
    std::vector<const Object*> pathA_, pathB_;
    SharedHit shared_;
    uint64_t version_ = 0;
    uint64_t walks_ = 0;
};

// Tells the engine's raycaster, if it has one, that something that can change the hit happened.
void NoteUiChange(const Engine& engine);

}  // namespace engine::ui
