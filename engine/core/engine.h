// The engine: owns scene objects, templates and scenes, runs the frame, holds the clocks, the
// routine scheduler and the modules.
//
// Frame order (Engine::Frame):
//   1. input        modules' BeginFrame
//   2. physics      0..n steps of fixedDeltaTime from an accumulator of game time; each step runs
//                   every FixedUpdate, then the modules' StepPhysics (the world's step)
//   3. update       Update by execution order (Start right before a component's first step)
//   4. routines     resume the routines whose wait is over
//   5. late         LateUpdate by execution order
//   6. destruction  objects and components destroyed this frame, and delayed destructions now due
//   7. render       modules' Render
//   8. scene load   a pending LoadScene takes effect
// Components attached during steps 3-5 get their first step in the next frame; those attached
// during 1-2 get it in the same frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/module.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

// The components of one execution order, in creation order. A destroyed one leaves an empty slot
// that is squeezed out once enough have gathered, so a removal never shifts the rest. Each slot
// also keeps the steps its component was found not to have, so a pass passes it by untouched.
struct RegistryBand {
    struct Slot {
        Component* component;
        uint8_t idle;  // Component::idle_ as last seen, every step's bit while disabled; all set when empty
    };
    std::vector<Slot> members;
    size_t holes = 0;
};

// A set of the objects taken off their lists by a destruction flush (engine.cpp builds and reads it).
struct DetachedSet {
    std::vector<uint64_t> filter;
    std::vector<const Object*> slots;
    int bits = 0;
};

using TemplateBuilder = std::function<void(Object& root)>;
using SceneBuilder = std::function<void(Engine& engine)>;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- objects ---
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Builds a copy of a named template: its creation and enable calls run at once. The copy is named
    // "<template>(Clone)". Throws std::runtime_error for an unknown template.
    Object& Instantiate(const std::string& templateName, Vec2 position = {}, float rotation = 0.0f,
                        Object* parent = nullptr);
    // Takes effect at the end of this frame, or once delay game seconds have passed.
    void Destroy(Object* object, float delay = 0.0f);
    void Destroy(Component* component);
    void DontDestroyOnLoad(Object* object);
    const std::vector<Object*>& RootObjects() const { return roots_; }
    // The first live object with this name, searching depth first from the roots.
    Object* FindObject(std::string_view name) const;
    size_t ObjectCount() const { return objects_.size(); }
    // Rises with every change to any object's transform (position, rotation, scale or parent), so a
    // module that mirrors transforms can tell at a glance that nothing has moved since it last looked.
    // (A tree being destroyed leaves its parent uncounted: its components are disabled by then.)
    uint64_t TransformChanges() const { return transformChanges_; }

    void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }
    // The builder registered by that name, or null.
    const TemplateBuilder* FindTemplate(const std::string& name) const {
        auto it = templates_.find(name);
        return it != templates_.end() ? &it->second : nullptr;
    }

    // --- scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Takes effect after the current frame (or at once when called outside a frame).
    void LoadScene(const std::string& name);
    const std::string& SceneName() const { return sceneName_; }
    int SceneLoadCount() const { return sceneLoads_; }

    // --- time and frame ---
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    // Runs one frame that lasted unscaledDelta real seconds.
    void Frame(float unscaledDelta);
    bool InFrame() const { return inFrame_; }
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    RoutineScheduler& Routines() { return routines_; }

    // --- modules ---
    template <class T, class... Args>
    T& AddModule(Args&&... args) {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *m;
        modules_.push_back({std::type_index(typeid(T)), std::move(m)});
        return ref;
    }
    template <class T>
    T* GetModule() const {
        for (auto& [type, m] : modules_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(m.get());
        return nullptr;
    }

    // Every module that also implements the interface I (e.g. the window's event sinks).
    template <class I>
    std::vector<I*> ModulesOf() const {
        std::vector<I*> out;
        for (auto& [type, m] : modules_)
            if (auto* i = dynamic_cast<I*>(m.get())) out.push_back(i);
        return out;
    }

    // Runs fn as one guarded component call: an exception is logged against c and goes no further.
    template <class F>
    void Guard(Component* c, const char* call, F&& fn);

  private:
    friend class Object;
    friend class Component;

    void Register(Component* c);
    void RefreshOrder(Component* c);
    void Enlist(Component* c);
    void Delist(Component* c);
    static uint8_t SlotIdle(const Component* c);
    void RefreshSlot(Component* c);  // after its idle steps or its enabled state changed
    void Retire(Component* c);  // out of the registry and dead; its memory goes at the end of the flush
    template <class Step>
    void EachRegistered(uint8_t idleBit, Step&& step);
    void Wake(Object& root);  // creation and enable calls for a tree that finished building
    void ActivateComponents(Object& o);
    void DeactivateComponents(Object& o);
    void CallAwake(Component* c);
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void EnsureStarted(Component* c);
    void PhysicsPhase();
    void FlushDestruction();
    void ReleaseDueDestroys();
    void DestroyNow(Object* o);
    void PruneLists();
    void FreeDead();
    void UnloadScene();
    void BuildScene(const std::string& name);
    // Unloads the scene and builds name, then any scene a component asked for while it was built.
    void SwitchScene(std::string name);
    void LogCallError(Component* c, const char* call, const char* what);

    std::vector<std::unique_ptr<Object>> objects_;  // unordered; each Object knows its slot
    std::vector<Object*> roots_;
    // The registry: one band per execution order, lowest first, each in creation order. A band is
    // only appended to during a frame, so a pass walks it by index while components come and go.
    std::map<int, RegistryBand> bands_;
    std::vector<Object*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    struct Delayed {
        Weak<Object> object;
        double at;
        uint64_t asked;  // request order, which breaks ties among destroys due together
    };
    std::vector<Delayed> delayed_;  // a heap, soonest first
    uint64_t nextDelayed_ = 0;

    // Destruction's working lists, kept between frames so a flush allocates nothing once warm.
    int flushDepth_ = 0;
    std::vector<Object*> flushObjects_;
    std::vector<Component*> flushComponents_;
    std::vector<Delayed> dueDestroys_;
    std::vector<Object*> dyingTree_;
    std::vector<Object*> deadObjects_;        // freed once the outermost flush is over
    std::vector<Object*> thinnedObjects_;     // live objects that lost components of their own
    std::vector<Object*> orphaningParents_;   // objects whose child list holds dead children
    bool rootsHoldDead_ = false;
    std::vector<Object*> detached_;           // the roots of the trees destroyed, to take off their lists
    DetachedSet detachedSet_;                 // the same as a hash set, so pruning reads only the lists

    std::map<std::string, TemplateBuilder> templates_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    int sceneLoads_ = 0;
    int building_ = 0;

    std::vector<std::pair<std::type_index, std::unique_ptr<Module>>> modules_;
    RoutineScheduler routines_;
    Time time_;
    double accumulator_ = 0.0;
    uint64_t nextId_ = 1;
    uint64_t nextSerial_ = 1;
    uint64_t transformChanges_ = 0;
    bool inFrame_ = false;
    bool sceneBuilding_ = false;  // a scene's build and wake are under way
    bool quit_ = false;
};

template <class F>
void Engine::Guard(Component* c, const char* call, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogCallError(c, call, e.what());
    } catch (...) {
        LogCallError(c, call, "unknown error");
    }
}

}  // namespace engine
