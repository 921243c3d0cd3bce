#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {

Engine::Engine() = default;

Engine::~Engine() {
    // Tear down as a quit would: every object, persistent ones too, gets its disable and destroy
    // calls while the modules still exist, so components can release what they hold in them.
    pendingScene_.clear();
    for (Object* root : std::vector<Object*>(roots_)) Destroy(root);
    FlushDestruction();
    routines_.StopAll();
    modules_.clear();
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
    root.SetPosition(position);
    root.SetRotation(rotation);
    if (building_ == 0) Wake(root);
    return root;
}

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    templates_[name] = std::move(builder);
}

void Engine::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive() || object->destroyPending_) return;
    if (delay > 0.0f) {
        delayed_.push_back({object->Handle(), time_.time + delay});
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
    registry_.push_back(c);
    registryDirty_ = true;
}

void Engine::RefreshOrder(Component* c) {
    int order = c->ExecutionOrder();
    if (order != c->order_) {
        c->order_ = order;
        registryDirty_ = true;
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
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
}

void Engine::CallDisable(Component* c) {
    if (!c->enabledState_) return;
    c->enabledState_ = false;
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
}

void Engine::BuildScene(const std::string& name) {
    sceneName_ = name;
    ++sceneLoads_;
    size_t firstNew = objects_.size();
    ++building_;
    try {
        scenes_.at(name)(*this);
    } catch (const std::exception& e) {
        log::ErrorF("engine", "building scene \"{}\" failed: {}", name, e.what());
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

void Engine::Snapshot() {
    if (registryDirty_) {
        std::stable_sort(registry_.begin(), registry_.end(), [](const Component* a, const Component* b) {
            return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
        });
        registryDirty_ = false;
    }
    snapshot_.assign(registry_.begin(), registry_.end());
}

void Engine::PhysicsPhase() {
    accumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    while (accumulator_ + 1e-7 >= step) {
        accumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        Snapshot();
        for (Component* c : snapshot_) {
            if (!c->enabledState_ || c->destroyPending_) continue;
            EnsureStarted(c);
            if (c->enabledState_ && !(c->idle_ & Component::kIdleFixed))
                Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
        }
        for (auto& [type, m] : modules_) m->StepPhysics(*this, float(step));
        time_.inFixedStep = false;
    }
}

void Engine::Frame(float unscaledDelta) {
    CP_ASSERT(!inFrame_, "Engine::Frame was called from inside a frame; drive frames only from the driver.");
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
    Snapshot();
    for (Component* c : snapshot_) {
        if (!c->enabledState_ || c->destroyPending_) continue;
        EnsureStarted(c);
        if (c->enabledState_ && !(c->idle_ & Component::kIdleUpdate))
            Guard(c, "Update", [c] { c->Update(); });
    }
    // 4. routines
    routines_.Tick();
    // 5. late
    Snapshot();
    for (Component* c : snapshot_) {
        if (!c->enabledState_ || c->destroyPending_ || !c->started_ || (c->idle_ & Component::kIdleLate))
            continue;
        Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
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

void Engine::DestroyNow(Object* root) {
    std::vector<Object*> tree;
    ForTree(*root, [&tree](Object& o) {
        o.destroyPending_ = true;
        ++o.hierarchyVersion_;
        tree.push_back(&o);
    });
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
            c->life_->alive = false;
        }
    for (Object* o : tree) o->life_->alive = false;

    root->TouchHierarchy();
    auto& list = root->parent_ ? root->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), root), list.end());
    root->parent_ = nullptr;
    registryDirty_ = true;
}

void Engine::FlushDestruction() {
    if (!delayed_.empty()) {
        std::vector<Delayed> keep;
        for (auto& d : delayed_) {
            Object* o = d.object.Get();
            if (!o) continue;
            if (time_.time + 1e-6 >= d.at)
                Destroy(o);
            else
                keep.push_back(d);
        }
        delayed_ = std::move(keep);
    }
    if (pendingObjects_.empty() && pendingComponents_.empty()) return;

    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (Object* o : objs)
            if (o->life_->alive) DestroyNow(o);
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Component* c : comps) {
            if (!c->life_->alive) continue;
            CallDisable(c);
            if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
            routines_.StopOwnedBy(c);
            c->life_->alive = false;
            registryDirty_ = true;
        }
    }

    // Drop dead components from the registry before their memory goes.
    registry_.erase(
        std::remove_if(registry_.begin(), registry_.end(), [](Component* c) { return !c->life_->alive; }),
        registry_.end());
    for (auto& o : objects_) {
        if (!o->life_->alive) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return !c->life_->alive; }), cs.end());
    }
    // Free dead objects by swap-removal.
    for (size_t i = 0; i < objects_.size();) {
        if (!objects_[i]->life_->alive) {
            objects_[i] = std::move(objects_.back());
            objects_[i]->slot_ = i;
            objects_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace engine
