/*
 * Stores each object's transform relative to its parent and works out world values by recursing up
 * the parent chain. An object without a parent is a root, listed in the engine's roots_ instead of
 * a parent's children_. Changes to the tree bump the hierarchy versions and changes to the
 * transform bump the transform counts, so others can notice them. Activation runs down the tree
 * and hands the component calls to the engine.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/engine.h"

namespace engine {

Object::Object(Engine& engine, std::string name, uint64_t id)
    : engine_(&engine), name_(std::move(name)), id_(id) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent.
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::RecomputeActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // An object still being built or about to be destroyed only updates its flag; its
        // components get no calls.
        if (!building_ && !destroyPending_) {
            if (now)
                engine_->ActivateComponents(*this);
            else
                engine_->DeactivateComponents(*this);
        }
    }
    // A callback above may have reparented or destroyed children; walk a copy. The usual handful
    // is copied on the stack, so showing and hiding pooled objects needs no memory.
    constexpr size_t kStackChildren = 16;
    if (children_.size() <= kStackChildren) {
        Object* children[kStackChildren];
        const size_t n = children_.size();
        std::copy(children_.begin(), children_.end(), children);
        for (size_t i = 0; i < n; ++i) children[i]->RecomputeActive(activeInHierarchy_);
        return;
    }
    std::vector<Object*> children = children_;
    for (Object* child : children) child->RecomputeActive(activeInHierarchy_);
}

void Object::SetLocalRotationValue(float degrees) {
    localRotation_ = degrees;
    // As Vec2::Rotate takes them, so a point turns here exactly as it would there.
    const float r = degrees * kDeg2Rad;
    rotationCos_ = std::cos(r);
    rotationSin_ = std::sin(r);
}

// Scales, turns, moves, then hands the point to the parent. With scale {2, 1}, rotation 90 and
// position {5, 0}, the local point {1, 0} becomes {2, 0}, {0, 2}, then {5, 2}.
Vec2 Object::TransformPoint(Vec2 local) const {
    const Vec2 v{local.x * localScale_.x, local.y * localScale_.y};
    Vec2 p = Vec2{v.x * rotationCos_ - v.y * rotationSin_, v.x * rotationSin_ + v.y * rotationCos_} + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost ancestor first. An axis scaled by 0 has no
// inverse and yields 0.
Vec2 Object::InverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // The turn back by -rotation: cos(-r) = cos r, sin(-r) = -sin r.
    const Vec2 q = p - localPosition_;
    p = {q.x * rotationCos_ + q.y * rotationSin_, -(q.x * rotationSin_) + q.y * rotationCos_};
    return {localScale_.x != 0 ? p.x / localScale_.x : 0.0f, localScale_.y != 0 ? p.y / localScale_.y : 0.0f};
}

Vec2 Object::Position() const {
    // The local position is already in the parent's space, so the object's own rotation and scale
    // play no part.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Object::TransformChanged() {
    // Only this object's version moves; its children keep theirs even though their world positions
    // may have changed.
    ++transformVersion_;
    ++engine_->transformChanges_;
}

void Object::SetPosition(Vec2 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    TransformChanged();
}

float Object::Rotation() const {
    // Angles are summed without wrapping, so the result can exceed 360.
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void Object::SetRotation(float worldDegrees) {
    SetLocalRotationValue(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
    TransformChanged();
}

Vec2 Object::LossyScale() const {
    if (!parent_) return localScale_;
    Vec2 p = parent_->LossyScale();
    // Multiplies axis by axis and ignores rotation, so it is only approximate when a turned child
    // sits under an unevenly scaled parent.
    return {p.x * localScale_.x, p.y * localScale_.y};
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would leave every walk up the parent chain without an end.
    for (Object* a = parent; a; a = a->parent_)
        CP_ASSERT(a != this,
                  "SetParent would make an object its own ancestor; pick a parent outside its subtree.");
    // World values depend on the old parent, so they must be read before the relinking.
    Vec2 worldPos = Position();
    float worldRot = Rotation();
    Vec2 worldScale = LossyScale();

    // Touched once before and once after the move, so both the old and the new ancestors see the
    // change.
    TouchHierarchy();
    auto& oldList = parent_ ? parent_->children_ : engine_->roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = parent;
    (parent_ ? parent_->children_ : engine_->roots_).push_back(this);
    TouchHierarchy();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 ps = parent_ ? parent_->LossyScale() : Vec2{1, 1};
        // A world scale of 2 under a parent scaled by 4 becomes 0.5 locally; a parent axis of 0
        // gives 0.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f};
    }
    TransformChanged();
    // Comes last, so the component calls it may trigger see the new parent and the final
    // transform.
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int Object::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return int(it - list.begin());
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The object is already out of the list, so the index counts among its siblings only: moving A
    // to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
    TouchHierarchy();
}

void Object::SetAsLastSibling() {
    // Far beyond the end of the list; the clamp turns it into the last place.
    SetSiblingIndex(1 << 30);
}

// Takes the first matching child at each level and never goes back to try a later one of the same
// name. An empty path returns the object itself, a missing name nullptr.
Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c : cur->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

void Object::Attach(std::unique_ptr<Component> c, const std::function<void()>& setup) {
    Component* raw = c.get();
    // The owner is set before registration, setup and Awake, so all of them can reach the object
    // through the component.
    raw->object_ = this;
    components_.push_back(std::move(c));
    TouchHierarchy();
    engine_->Register(raw);
    if (setup) setup();
    engine_->RefreshOrder(raw);  // the setup may choose the order
    // On an object that is inactive or still being built, the component is registered but not
    // woken here.
    if (!building_ && activeInHierarchy_ && !destroyPending_) {
        engine_->CallAwake(raw);
        // Read after Awake, so a component disabled by its setup or during Awake gets no enable
        // call.
        if (raw->enabled_) engine_->CallEnable(raw);
    }
}

}  // namespace engine
