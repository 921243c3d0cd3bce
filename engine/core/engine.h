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

// State that belongs to one engine or one scene rather than to the process: one object per type,
// made on first use. Each type gets its slot number once, so a look-up is an index, not a search.
int NextStateSlot();
template <class T>
int StateSlotOf() {
    static const int slot = NextStateSlot();
    return slot;
}

class StateSlots {
  public:
    StateSlots() = default;
    StateSlots(const StateSlots&) = delete;
    StateSlots& operator=(const StateSlots&) = delete;
    ~StateSlots() { Clear(); }

    template <class T>
    T& Get() {
        const size_t slot = size_t(StateSlotOf<T>());
        if (slot < slots_.size() && slots_[slot]) return static_cast<Of<T>&>(*slots_[slot]).value;
        return Make<T>(slot);
    }
    // Destroys every state, newest first (a later one may have been made from an earlier one).
    void Clear();

  private:
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T>
    struct Of final : Holder {
        T value{};
    };
    template <class T>
    T& Make(size_t slot) {
        if (slot >= slots_.size()) slots_.resize(slot + 1);
        auto made = std::make_unique<Of<T>>();
        T& value = made->value;
        slots_[slot] = std::move(made);
        madeOrder_.push_back(slot);
        return value;
    }

    std::vector<std::unique_ptr<Holder>> slots_;
    std::vector<size_t> madeOrder_;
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
    // The same, but the copy keeps the place and turn its template's builder gave its root (relative
    // to parent, when given): for effects authored where they must show.
    Object& InstantiateInPlace(const std::string& templateName, Object* parent = nullptr);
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
    // The first scene build that threw, as "building scene "X" failed: ..." (empty while none has).
    // A program that cannot go on without its scenes asks for the run to end there, rather than
    // play on in a half-built scene.
    const std::string& SceneBuildFailure() const { return sceneBuildFailure_; }
    void SetQuitOnSceneBuildFailure(bool quit) { quitOnSceneBuildFailure_ = quit; }

    RoutineScheduler& Routines() { return routines_; }

    // --- state owned by the engine ---
    // One T for as long as this engine lives (kept across scene loads), made on first use (also
    // through a const engine: making it changes nothing else the engine shows).
    template <class T>
    T& EngineState() const {
        return engineState_.Get<T>();
    }
    // One T for the scene now loaded, made on first use and gone once the scene has unloaded (after
    // its objects' destruction calls, which may still read it).
    template <class T>
    T& SceneState() const {
        return sceneState_.Get<T>();
    }

    // The engine the game's static facades reach: the one running a frame, a scene load or a
    // component call, else the newest engine alive; null when none lives. It owns nothing itself.
    static Engine* Current();
    // Current(), or std::logic_error when no engine lives.
    static Engine& RequireCurrent();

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
    // Logs a failure of c's call the way a guarded call does ("{message} ({call} of {component})"),
    // for a component that catches failures of its own so that one does not hide the next.
    void LogCallError(Component* c, const char* call, const char* what);

  private:
    friend class Object;
    friend class Component;

    // Makes its engine the current one while it lives.
    class RunningScope {
      public:
        explicit RunningScope(Engine* e) : saved_(running_) { running_ = e; }
        ~RunningScope() { running_ = saved_; }
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

      private:
        Engine* saved_;
    };
    static inline Engine* running_ = nullptr;  // the engine whose call is under way
    static inline Engine* newest_ = nullptr;   // the live engines, newest first, linked through older_
    Engine* older_ = nullptr;
    Engine* newer_ = nullptr;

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
    Object& BuildCopy(const std::string& templateName, Object* parent, const std::function<void(Object&)>& place);
    void BuildScene(const std::string& name);
    // Unloads the scene and builds name, then any scene a component asked for while it was built.
    void SwitchScene(std::string name);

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
    mutable StateSlots engineState_;
    mutable StateSlots sceneState_;
    Time time_;
    double accumulator_ = 0.0;
    uint64_t nextId_ = 1;
    uint64_t nextSerial_ = 1;
    uint64_t transformChanges_ = 0;
    bool inFrame_ = false;
    bool sceneBuilding_ = false;  // a scene's build and wake are under way
    bool quit_ = false;
    std::string sceneBuildFailure_;
    bool quitOnSceneBuildFailure_ = false;
};

template <class F>
void Engine::Guard(Component* c, const char* call, F&& fn) {
    RunningScope running(this);
    try {
        fn();
    } catch (const std::exception& e) {
        LogCallError(c, call, e.what());
    } catch (...) {
        LogCallError(c, call, "unknown error");
    }
}

}  // namespace engine
