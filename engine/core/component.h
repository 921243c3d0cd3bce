// The component base. Components are attached to scene objects and receive the engine's calls:
//   Awake      creation: at once when the object is created (or first activated, if created inactive)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, right before its first physics or per-frame step
//   FixedUpdate  each physics step (0.02 s of game time), before the world steps
//   Update     each frame, by execution order
//   LateUpdate each frame, after every Update and the routines
//   OnDisable  each time it stops being active and enabled (also before destruction)
//   OnDestroy  when its destruction takes effect at the end of the frame
// Within each kind of call, a lower ExecutionOrder runs first; ties run in creation order.
// An exception thrown from any of these calls ends that call only: the engine logs it and goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class Object;
struct RegistryBand;

class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object_; }
    Engine& GetEngine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True between OnEnable and OnDisable: the component is enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabledState_; }
    bool IsDestroying() const { return destroyPending_; }

    // Per-class execution order; read once when the component is attached.
    virtual int ExecutionOrder() const { return 0; }

    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Shortcuts to the object's components.
    template <class T>
    T* GetComponent() const;

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    uint64_t Serial() const { return serial_; }

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions tell the engine this class has no such step, so it is not called again; an
    // override must not call them.
    virtual void FixedUpdate() { idle_ |= kIdleFixed; }
    virtual void Update() { idle_ |= kIdleUpdate; }
    virtual void LateUpdate() { idle_ |= kIdleLate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Engine;
    friend class Object;
    friend class RoutineScheduler;

    static constexpr uint8_t kIdleFixed = 1, kIdleUpdate = 2, kIdleLate = 4;

    Object* object_ = nullptr;
    uint8_t idle_ = 0;  // steps found empty, skipped from then on
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    uint64_t serial_ = 0;
    int order_ = 0;
    RegistryBand* band_ = nullptr;  // where the engine's registry holds it
    size_t bandSlot_ = 0;
    RoutineState* ownedRoutines_ = nullptr;  // the live routines it owns, linked through their states
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;
    bool destroyPending_ = false;
};

// A weak handle to a component (or anything derived from Component).
template <class T>
Weak<T> WeakOf(T* component) {
    if (!component) return {};
    return Weak<T>(component, component->Life());
}

// "TypeName on 'object name'", for log lines.
std::string DescribeComponent(const Component& c);

}  // namespace engine
