// Moving points between the world (the main camera's units, y up) and the UI (screen pixels of the
// UI's screen, y up from the bottom-left corner), for HUD pieces that follow world things: damage
// numbers over monsters, labels that track an object.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

// Through the main camera; without one the point is taken as it is (a scene with no world view has
// nothing to line up with).
engine::Vec2 WorldToUiPoint(const engine::Engine& engine, engine::Vec2 world);
engine::Vec2 UiToWorldPoint(const engine::Engine& engine, engine::Vec2 ui);

// Where an object is in UI coordinates: a UI object's pivot, or a world object's position mapped.
engine::Vec2 UiPositionOf(const engine::Object& object);
// Places a UI object's pivot at a UI point; a world object is moved to the matching world point.
void SetUiPosition(engine::Object& object, engine::Vec2 ui);

}  // namespace game
