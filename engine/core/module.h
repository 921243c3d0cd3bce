// Engine modules (physics, rendering, input, audio, UI) plug into fixed points of the frame.
#pragma once

namespace engine {

class Engine;

class Module {
  public:
    virtual ~Module() = default;
    // Input phase: read devices or scripted input for this frame.
    virtual void BeginFrame(Engine&) {}
    // One physics step of dt game seconds, after the components' FixedUpdate calls.
    virtual void StepPhysics(Engine&, float dt) {}
    // After LateUpdate and deferred destruction: draw, mix, present.
    virtual void Render(Engine&) {}
    // Before the old scene's objects are destroyed by a scene load.
    virtual void OnSceneUnloading(Engine&) {}
};

}  // namespace engine
