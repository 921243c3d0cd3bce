/*
 * Turns the pointer state into effects at the matching world point. A press spawns the first
 * effect and sets a countdown, and while the hold lasts each run-out of that countdown spawns a
 * looping one.
 */
#include "game/ui/touch_vfx.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "game/ui/ui_space.h"

namespace game {

void TouchVFX::Start() {
    mainCamera = engine::WeakOf(engine::Camera::Main(GetEngine()));
}

engine::Object* TouchVFX::Spawn(const std::string& templateName, engine::Vec2 at) {
    if (templateName.empty()) return nullptr;
    return &GetEngine().Instantiate(templateName, at, 0.0f);
}

void TouchVFX::Update() {
    const engine::Input* input = GetEngine().GetModule<engine::Input>();
    // A camera made after this component's first step is picked up when it appears.
    if (!mainCamera.Get()) mainCamera = engine::WeakOf(engine::Camera::Main(GetEngine()));
    if (!input || !mainCamera.Get()) return;
    const engine::PointerState& pointer = input->Pointer();

    // The pointer's screen point (y down) through the UI's y-up space to the world.
    const float screenHeight = engine::ui::UiScreenSize(GetEngine()).y;
    // The y flip: on a screen 1920 high, a pointer at y 100 becomes 1820.
    const engine::Vec2 p =
        UiToWorldPoint(GetEngine(), {pointer.position.x, screenHeight - pointer.position.y});

    if (pointer.pressed) {
        isHold = true;
        engine::Object* press = Spawn(touchVFX, p);
        spawnedVFX = press ? press->Handle() : engine::Weak<engine::Object>{};
        loopTimer = kFirstLoopDelay;
    }
    if (pointer.released) isHold = false;
    if (isHold) {
        if (engine::Object* loop = spawnedLoopVFX.Get()) loop->SetPosition(p);
        if (engine::Object* press = spawnedVFX.Get()) press->SetPosition(p);
    }
    // A press has just set the timer to 0.15, so no loop appears in the same step. Spawning
    // replaces the handle, so the earlier loop stops following the finger.
    if (isHold && loopTimer <= 0.0f) {
        loopTimer = kLoopPeriod;
        engine::Object* loop = Spawn(touchVFX_Loop, p);
        spawnedLoopVFX = loop ? loop->Handle() : engine::Weak<engine::Object>{};
    }
    loopTimer -= GetEngine().GetTime().deltaTime;
}

}  // namespace game
