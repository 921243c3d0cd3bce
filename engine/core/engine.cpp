#include "engine/core/engine.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Orders the timed destroys as a heap with the soonest (and, among equals, the first asked) on top.
struct LaterDestroy {
    bool operator()(const auto& a, const auto& b) const {
        return a.at != b.at ? a.at > b.at : a.asked > b.asked;
    }
};
}  // namespace

int NextStateSlot() {
    static int next = 0;
    return next++;
}

void StateSlots::Clear() {
    // Taken out first: a state's destructor that reaches for another one finds it still there, or
    // makes a new one that the next pass takes.
    while (!madeOrder_.empty()) {
        const size_t slot = madeOrder_.back();
        madeOrder_.pop_back();
        std::unique_ptr<Holder> gone = std::move(slots_[slot]);
        gone.reset();
    }
}

Engine::Engine() {
    older_ = newest_;
    if (older_) older_->newer_ = this;
    newest_ = this;
}

Engine::~Engine() {
    RunningScope running(this);
    // Tear down as a quit would: every object, persistent ones too, gets its disable and destroy
    // calls while the modules still exist, so components can release what they hold in them.
    pendingScene_.clear();
    for (Object* root : std::vector<Object*>(roots_)) Destroy(root);
    FlushDestruction();
    routines_.StopAll();
    modules_.clear();
    sceneState_.Clear();
    engineState_.Clear();
    if (newer_) newer_->older_ = older_;
    if (older_) older_->newer_ = newer_;
    if (newest_ == this) newest_ = older_;
}

Engine* Engine::Current() {
    return running_ ? running_ : newest_;
}

Engine& Engine::RequireCurrent() {
    Engine* e = Current();
    if (!e) throw std::logic_error("no engine is alive to hold the game's state");
    return *e;
}

// ---------------------------------------------------------------- objects

Object& Engine::CreateObject(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object(*this, std::move(name), nextId_++));
    Object* o = owned.get();
    o->slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    o->building_ = building_ > 0;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        parent->TouchHierarchy();
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(o);
    }
    return *o;
}

namespace {
void ForTree(Object& o, const std::function<void(Object&)>& fn) {
    fn(o);
    for (Object* c : std::vector<Object*>(o.Children())) ForTree(*c, fn);
}
}  // namespace

void Engine::Wake(Object& root) {
    // Finish building first so components added by Awake calls wake at once.
    ForTree(root, [](Object& o) { o.building_ = false; });
    ForTree(root, [this](Object& o) {
        if (o.activeInHierarchy_ && !o.destroyPending_) ActivateComponents(o);
    });
}

Object& Engine::Instantiate(const std::string& templateName, Vec2 position, float rotation, Object* parent) {
    return BuildCopy(templateName, parent, [&](Object& root) {
        root.SetPosition(position);
        root.SetRotation(rotation);
    });
}

Object& Engine::InstantiateInPlace(const std::string& templateName, Object* parent) {
    return BuildCopy(templateName, parent, [](Object&) {});
}

Object& Engine::BuildCopy(const std::string& templateName, Object* parent,
                          const std::function<void(Object&)>& place) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) throw std::runtime_error("unknown template \"" + templateName + "\"");
    ++building_;
    Object& root = CreateObject(templateName + "(Clone)", parent);
    try {
        it->second(root);
    } catch (...) {
        --building_;
        Destroy(&root);
        throw;
    }
    --building_;
    place(root);
    if (building_ == 0) Wake(root);
    return root;
}

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    templates_[name] = std::move(builder);
}

void Engine::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive() || object->destroyPending_) return;
    if (delay > 0.0f) {
        delayed_.push_back({object->Handle(), time_.time + delay, nextDelayed_++});
        std::push_heap(delayed_.begin(), delayed_.end(), LaterDestroy{});
        return;
    }
    object->destroyPending_ = true;
    object->TouchHierarchy();
    pendingObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || !component->life_->alive || component->destroyPending_) return;
    component->destroyPending_ = true;
    component->object_->TouchHierarchy();
    pendingComponents_.push_back(component);
}

void Engine::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    while (object->parent_) object = object->parent_;
    object->persistent_ = true;
}

Object* Engine::FindObject(std::string_view name) const {
    std::function<Object*(Object*)> search = [&](Object* o) -> Object* {
        if (o->destroyPending_) return nullptr;
        if (o->name_ == name) return o;
        for (Object* c : o->children_)
            if (Object* f = search(c)) return f;
        return nullptr;
    };
    for (Object* r : roots_)
        if (Object* f = search(r)) return f;
    return nullptr;
}

// ---------------------------------------------------------------- component calls

void Engine::Register(Component* c) {
    c->serial_ = nextSerial_++;
    c->order_ = c->ExecutionOrder();
    // The newest of all, so it goes last in its band.
    RegistryBand& band = bands_[c->order_];
    c->bandSlot_ = band.members.size();
    c->band_ = &band;
    band.members.push_back({c, SlotIdle(c)});
}

void Engine::RefreshOrder(Component* c) {
    int order = c->ExecutionOrder();
    if (order != c->order_) {
        Delist(c);
        c->order_ = order;
        Enlist(c);
    }
}

void Engine::Enlist(Component* c) {
    RegistryBand& band = bands_[c->order_];
    auto& m = band.members;
    // One whose order changed in its setup may have to go before components its setup attached.
    // Only slots after it move, all of them empty or newer than any pass that is running, so a pass
    // never meets one twice or misses one.
    size_t at = m.size();
    while (at > 0 && (!m[at - 1].component || m[at - 1].component->serial_ > c->serial_)) --at;
    m.insert(m.begin() + ptrdiff_t(at), RegistryBand::Slot{c, SlotIdle(c)});
    for (size_t i = at; i < m.size(); ++i)
        if (m[i].component) m[i].component->bandSlot_ = i;
    c->band_ = &band;
}

void Engine::Delist(Component* c) {
    if (!c->band_) return;
    c->band_->members[c->bandSlot_] = {nullptr, 0xFF};
    ++c->band_->holes;
    c->band_ = nullptr;
}

void Engine::Retire(Component* c) {
    Delist(c);
    c->life_->alive = false;
    // A routine begun on it after its routines were stopped (from a frame's destructor) must not
    // keep pointing at it once its memory goes.
    if (c->ownedRoutines_) routines_.StopOwnedBy(c);
}

// A disabled component is passed over by every pass without being looked at: pooled and inactive
// objects, however many, cost the passes nothing until they are enabled again.
uint8_t Engine::SlotIdle(const Component* c) {
    return c->enabledState_ ? c->idle_ : uint8_t(Component::kIdleFixed | Component::kIdleUpdate | Component::kIdleLate);
}

void Engine::RefreshSlot(Component* c) {
    if (c->band_) c->band_->members[c->bandSlot_].idle = SlotIdle(c);
}

// Runs step for every component registered when the pass began, by (order, creation), except those
// known to lack the pass's step (idleBit), which are not even looked at. Components attached during
// the pass are newer than limit and wait for the next pass. During a pass slots are only emptied or
// added after every older one, so the indices of those still to come stay put.
template <class Step>
void Engine::EachRegistered(uint8_t idleBit, Step&& step) {
    const uint64_t limit = nextSerial_;
    for (auto& [order, band] : bands_) {
        for (size_t i = 0; i < band.members.size(); ++i) {
            // Tens of thousands of components lie scattered in memory: asking for one a few slots
            // ahead that this pass will call lets its load overlap the calls before it.
            if (i + 8 < band.members.size() && !(band.members[i + 8].idle & idleBit))
                __builtin_prefetch(band.members[i + 8].component);
            if (band.members[i].idle & idleBit) continue;
            Component* c = band.members[i].component;
            if (c->serial_ >= limit) break;  // a band is in creation order: the rest are new too
            step(c);
            // The step may have found its class has none; the band may have grown meanwhile.
            RefreshSlot(c);
        }
    }
}

void Engine::LogCallError(Component* c, const char* call, const char* what) {
    log::ErrorF("engine", "{} ({} of {})", what, call, c ? DescribeComponent(*c) : std::string("?"));
}

void Engine::CallAwake(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    Guard(c, "Awake", [c] { c->Awake(); });
}

void Engine::CallEnable(Component* c) {
    if (c->enabledState_ || c->destroyPending_ || !c->enabled_) return;
    c->enabledState_ = true;
    RefreshSlot(c);
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
}

void Engine::CallDisable(Component* c) {
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    RefreshSlot(c);
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::EnsureStarted(Component* c) {
    if (c->started_) return;
    c->started_ = true;
    Guard(c, "Start", [c] { c->Start(); });
}

void Engine::ActivateComponents(Object& o) {
    // Index loop: an Awake may add components to its own object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->destroyPending_) continue;
        CallAwake(c);
        if (o.activeInHierarchy_ && c->enabled_) CallEnable(c);
    }
}

void Engine::DeactivateComponents(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        CallDisable(c);
        routines_.StopOwnedBy(c);
    }
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    if (!scenes_.count(name)) {
        log::ErrorF("engine", "cannot load scene \"{}\": no scene has that name", name);
        return;
    }
    // A load asked for while a scene is built (say, by an Awake) waits for the build to finish:
    // unloading under the build would free the objects it is waking.
    if (inFrame_ || sceneBuilding_) {
        pendingScene_ = name;
        return;
    }
    SwitchScene(name);
}

void Engine::SwitchScene(std::string name) {
    RunningScope running(this);
    while (!name.empty()) {
        UnloadScene();
        sceneBuilding_ = true;
        BuildScene(name);
        sceneBuilding_ = false;
        name = std::move(pendingScene_);
        pendingScene_.clear();
    }
}

void Engine::UnloadScene() {
    for (auto& [type, m] : modules_) m->OnSceneUnloading(*this);
    for (Object* root : std::vector<Object*>(roots_))
        if (!root->persistent_) Destroy(root);
    // Timed destroys of the scene's objects lapse as their objects go; those of objects kept across
    // the load stay pending, or a kept object with one would never die.
    FlushDestruction();
    sceneState_.Clear();
}

void Engine::BuildScene(const std::string& name) {
    sceneName_ = name;
    ++sceneLoads_;
    size_t firstNew = objects_.size();
    ++building_;
    try {
        scenes_.at(name)(*this);
    } catch (const std::exception& e) {
        const std::string failure = fmt::format("building scene \"{}\" failed: {}", name, e.what());
        log::ErrorF("engine", "{}", failure);
        if (sceneBuildFailure_.empty()) sceneBuildFailure_ = failure;
        if (quitOnSceneBuildFailure_) Quit();
    }
    --building_;
    // Wake every root built by the scene, in creation order.
    std::vector<Object*> built;
    for (size_t i = firstNew; i < objects_.size(); ++i)
        if (objects_[i]->building_ && !objects_[i]->parent_) built.push_back(objects_[i].get());
    for (Object* o : built) Wake(*o);
    // Children reparented under older objects while building still need waking.
    for (size_t i = firstNew; i < objects_.size(); ++i)
        if (objects_[i]->building_) Wake(*objects_[i]);
}

// ---------------------------------------------------------------- frame

void Engine::PhysicsPhase() {
    accumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    while (accumulator_ + 1e-7 >= step) {
        accumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        EachRegistered(Component::kIdleFixed, [this](Component* c) {
            if (!c->enabledState_ || c->destroyPending_) return;
            EnsureStarted(c);
            if (c->enabledState_ && !(c->idle_ & Component::kIdleFixed))
                Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
        });
        for (auto& [type, m] : modules_) m->StepPhysics(*this, float(step));
        time_.inFixedStep = false;
    }
}

void Engine::Frame(float unscaledDelta) {
    CP_ASSERT(!inFrame_, "Engine::Frame was called from inside a frame; drive frames only from the driver.");
    RunningScope running(this);
    inFrame_ = true;

    time_.unscaledDeltaTime = unscaledDelta;
    time_.unscaledTime += unscaledDelta;
    time_.deltaTime = std::min(unscaledDelta, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    auto& clock = routines_.GetClock();
    clock.frame = time_.frameCount;
    clock.gameTime = time_.time;
    clock.realTime = time_.unscaledTime;

    // Destroys asked for between frames (by a test or a driver) land before anything runs.
    FlushDestruction();
    // 1. input
    for (auto& [type, m] : modules_) m->BeginFrame(*this);
    // 2. physics
    PhysicsPhase();
    // 3. update
    EachRegistered(Component::kIdleUpdate, [this](Component* c) {
        if (!c->enabledState_ || c->destroyPending_) return;
        EnsureStarted(c);
        if (c->enabledState_ && !(c->idle_ & Component::kIdleUpdate))
            Guard(c, "Update", [c] { c->Update(); });
    });
    // 4. routines
    routines_.Tick();
    // 5. late
    EachRegistered(Component::kIdleLate, [this](Component* c) {
        if (!c->enabledState_ || c->destroyPending_ || !c->started_ || (c->idle_ & Component::kIdleLate))
            return;
        Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
    });
    // 6. destruction
    FlushDestruction();
    // 7. render
    for (auto& [type, m] : modules_) m->Render(*this);
    // 8. scene load
    inFrame_ = false;
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        SwitchScene(std::move(name));
    }
}

// ---------------------------------------------------------------- destruction

namespace {
// Pre-order, as the destruction calls run. Nothing is called while the tree is gathered.
// A child that died earlier in this flush is still listed until the flush ends: it and its own
// children are done with already.
void GatherDyingTree(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Object* c : o->Children())
        if (c->IsAlive()) GatherDyingTree(c, out);
}
}  // namespace

void Engine::DestroyNow(Object* root) {
    // A destruction call may load a scene, which flushes inside this flush: that one works on its own list.
    std::vector<Object*> nested;
    std::vector<Object*>& tree = flushDepth_ > 1 ? nested : dyingTree_;
    tree.clear();
    GatherDyingTree(root, tree);
    for (Object* o : tree) {
        o->destroyPending_ = true;
        ++o->hierarchyVersion_;
    }
    for (Object* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            CallDisable(c);
            routines_.StopOwnedBy(c);
        }
    for (Object* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    // OnDestroy may have begun routines on the dying components; they end now too.
    for (Object* o : tree)
        for (auto& c : o->components_) {
            routines_.StopOwnedBy(c.get());
            Retire(c.get());
        }
    for (Object* o : tree) {
        o->life_->alive = false;
        deadObjects_.push_back(o);
    }

    // Animators above the dying tree look their targets up again.
    root->TouchHierarchy();
    // The root leaves its parent's list (or the roots) when the flush ends: taking each one out on
    // its own would walk the list once per dead object.
    detached_.push_back(root);
    if (Object* parent = root->parent_) {
        if (!parent->orphaning_) {
            parent->orphaning_ = true;
            orphaningParents_.push_back(parent);
        }
    } else {
        rootsHoldDead_ = true;
    }
    root->parent_ = nullptr;
    if (flushDepth_ > 1) tree.clear();
}

void Engine::ReleaseDueDestroys() {
    std::vector<Delayed> nested;
    std::vector<Delayed>& due = flushDepth_ > 1 ? nested : dueDestroys_;
    due.clear();
    while (!delayed_.empty() && time_.time + 1e-6 >= delayed_.front().at) {
        std::pop_heap(delayed_.begin(), delayed_.end(), LaterDestroy{});
        due.push_back(std::move(delayed_.back()));
        delayed_.pop_back();
    }
    // Those due together land in the order they were asked for.
    if (due.size() > 1)
        std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) { return a.asked < b.asked; });
    for (auto& d : due)
        if (Object* o = d.object.Get()) Destroy(o);
    due.clear();
}

void Engine::FlushDestruction() {
    ++flushDepth_;
    if (!delayed_.empty()) ReleaseDueDestroys();
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        std::vector<Object*> nestedObjects;
        std::vector<Object*>& objs = flushDepth_ > 1 ? nestedObjects : flushObjects_;
        objs.swap(pendingObjects_);
        for (Object* o : objs)
            if (o->life_->alive) DestroyNow(o);
        objs.clear();

        std::vector<Component*> nestedComponents;
        std::vector<Component*>& comps = flushDepth_ > 1 ? nestedComponents : flushComponents_;
        comps.swap(pendingComponents_);
        for (Component* c : comps) {
            if (!c->life_->alive) continue;
            CallDisable(c);
            if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
            routines_.StopOwnedBy(c);
            Retire(c);
            Object* o = c->object_;
            if (!o->thinned_) {
                o->thinned_ = true;
                thinnedObjects_.push_back(o);
            }
        }
        comps.clear();
    }
    PruneLists();
    if (--flushDepth_ == 0) FreeDead();
}

namespace {
// Fibonacci hashing: the product's high bits, which every bit of the address feeds.
size_t DetachedHash(const Object* o, int bits) {
    return size_t((uint64_t(uintptr_t(o)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}
// The detached roots as a filter of 64 bits per member (almost every live object is turned away
// by one bit test) in front of an open-addressing table with eight slots per member.
void BuildDetachedSet(const std::vector<Object*>& members, DetachedSet& set) {
    set.bits = 6;
    while ((size_t(1) << set.bits) < members.size() * 8) ++set.bits;
    set.slots.assign(size_t(1) << set.bits, nullptr);
    set.filter.assign(size_t(1) << (set.bits + 3 - 6), 0);
    const size_t mask = set.slots.size() - 1;
    for (const Object* o : members) {
        size_t f = DetachedHash(o, set.bits + 3);
        set.filter[f >> 6] |= uint64_t(1) << (f & 63);
        size_t h = DetachedHash(o, set.bits);
        while (set.slots[h] && set.slots[h] != o) h = (h + 1) & mask;
        set.slots[h] = o;
    }
}
bool InDetachedSet(const DetachedSet& set, const Object* o) {
    size_t f = DetachedHash(o, set.bits + 3);
    if (!(set.filter[f >> 6] & (uint64_t(1) << (f & 63)))) return false;
    const size_t mask = set.slots.size() - 1;
    for (size_t h = DetachedHash(o, set.bits); set.slots[h]; h = (h + 1) & mask)
        if (set.slots[h] == o) return true;
    return false;
}
}  // namespace

void Engine::PruneLists() {
    // One pass over each list that lost members, reading the list alone: a dead object is looked up
    // among the flush's detached roots instead of being visited.
    if (!detached_.empty()) {
        BuildDetachedSet(detached_, detachedSet_);
        auto detached = [this](const Object* o) { return InDetachedSet(detachedSet_, o); };
        if (rootsHoldDead_) std::erase_if(roots_, detached);
        for (Object* p : orphaningParents_)
            if (p->life_->alive) std::erase_if(p->children_, detached);
        detached_.clear();
    }
    for (Object* p : orphaningParents_) p->orphaning_ = false;
    orphaningParents_.clear();
    rootsHoldDead_ = false;
    // Squeeze the registry's empty slots out once they make up a quarter of a band, which keeps the
    // passes short and costs a constant share per destroyed component.
    for (auto& [order, band] : bands_) {
        if (band.holes == 0 || band.holes * 4 < band.members.size()) continue;
        auto& m = band.members;
        size_t kept = 0;
        for (size_t i = 0; i < m.size(); ++i)
            if (m[i].component) {
                m[i].component->bandSlot_ = kept;
                m[kept++] = m[i];
            }
        m.resize(kept);
        band.holes = 0;
    }
}

void Engine::FreeDead() {
    // Dead components of live objects go first, then the dead objects with theirs.
    for (Object* o : thinnedObjects_) {
        o->thinned_ = false;
        if (!o->life_->alive) continue;
        std::erase_if(o->components_, [](const auto& c) { return !c->life_->alive; });
    }
    thinnedObjects_.clear();
    for (Object* o : deadObjects_) {
        size_t i = o->slot_;
        std::unique_ptr<Object> doomed = std::move(objects_[i]);
        if (i + 1 != objects_.size()) {
            objects_[i] = std::move(objects_.back());
            objects_[i]->slot_ = i;
        }
        objects_.pop_back();
        doomed.reset();  // after the list is whole again: a destructor may create objects
    }
    deadObjects_.clear();
}

}  // namespace engine
