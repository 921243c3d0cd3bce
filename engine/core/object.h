// Scene objects: a name, an active flag, a transform (position, rotation about z in degrees, local
// scale, parent, sibling order) and components. The engine owns every object; keep Weak<Object>
// (Object::Handle) for anything that may outlive it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Engine;

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& Name() const { return name_; }
    // Assigns in place, so renaming a reused object to a name no longer than its last needs no memory.
    void SetName(std::string_view name) {
        if (name_ == name) return;
        name_.assign(name.data(), name.size());
        TouchHierarchy();
    }
    uint64_t Id() const { return id_; }
    Engine& GetEngine() const { return *engine_; }
    Weak<Object> Handle() const { return Weak<Object>(const_cast<Object*>(this), life_); }
    bool IsDestroying() const { return destroyPending_; }
    bool IsAlive() const { return life_->alive; }

    // Activation; enable and disable calls run down the hierarchy.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform. World values walk the parent chain; hierarchies here are shallow.
    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) {
        localPosition_ = p;
        TransformChanged();
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        SetLocalRotationValue(degrees);
        TransformChanged();
    }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) {
        localScale_ = s;
        TransformChanged();
    }
    Vec2 Position() const;
    void SetPosition(Vec2 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    // Counts changes made to this object's own transform; the physics module uses it to see teleports.
    uint64_t TransformVersion() const { return transformVersion_; }

    Object* Parent() const { return parent_; }
    void SetParent(Object* parent, bool worldPositionStays = true);
    const std::vector<Object*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Finds a descendant by a "child/grandchild" path of names.
    Object* Find(std::string_view path) const;
    // Counts the changes in this object's subtree that Find and GetComponent could see: objects added,
    // destroyed, renamed, reordered or reparented, components added or destroyed. What caches such
    // lookups (animation bindings) looks again only when it moves.
    uint64_t HierarchyVersion() const { return hierarchyVersion_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), nullptr);
        return ref;
    }
    // Adds a component and lets setup fill its fields before its Awake runs.
    template <class T, class F>
    T& AddComponentWith(F&& setup) {
        auto c = std::make_unique<T>();
        T& ref = *c;
        Attach(std::move(c), [&setup, &ref] { setup(ref); });
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Object* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        for (Object* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class Engine;
    friend class Component;
    Object(Engine& engine, std::string name, uint64_t id);

    void Attach(std::unique_ptr<Component> c, const std::function<void()>& setup);
    void RecomputeActive(bool parentActive);
    // A change here is a change in every ancestor's subtree.
    void TouchHierarchy() {
        for (Object* o = this; o; o = o->parent_) ++o->hierarchyVersion_;
    }
    void SetLocalRotationValue(float degrees);  // with its cosine and sine
    // Every transform change counts here and in the engine's count of them.
    void TransformChanged();

    Engine* engine_;
    std::string name_;
    uint64_t id_;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;  // kept alive across scene loads
    bool building_ = false;    // created by a template or scene builder that has not finished yet
    bool thinned_ = false;     // holds dead components until the destruction flush ends
    bool orphaning_ = false;   // holds dead children until the destruction flush ends
    size_t slot_ = 0;          // index in the engine's object list
    Vec2 localPosition_{};
    float localRotation_ = 0.0f;
    // The rotation's cosine and sine, kept with it: every point transformed through this object
    // (positions, picks, casts) would otherwise take them again.
    float rotationCos_ = 1.0f, rotationSin_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    uint64_t transformVersion_ = 0;
    uint64_t hierarchyVersion_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
