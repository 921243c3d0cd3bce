#include "engine/anim/scene_binding.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// ---------------------------------------------------------------- animated floats

bool AnimatedFloats::SetAnimatedFloat(std::string_view name, float value) {
    for (auto& [n, setter] : floats_)
        if (n == name) {
            setter(value);
            return true;
        }
    return false;
}

bool AnimatedFloats::HasAnimatedFloat(std::string_view name) const {
    for (const auto& entry : floats_)
        if (entry.first == name) return true;
    return false;
}

void AnimatedFloats::RegisterAnimatedFloat(std::string name, std::function<void(float)> setter) {
    for (auto& entry : floats_)
        if (entry.first == name) {
            entry.second = std::move(setter);
            return;
        }
    floats_.emplace_back(std::move(name), std::move(setter));
}

// ---------------------------------------------------------------- event receivers

bool AnimationEventReceiver::ReceiveAnimationEvent(std::string_view function, const AnimEventArg& arg) {
    for (auto& [name, handler] : handlers_)
        if (name == function) {
            handler(arg);
            return true;
        }
    return false;
}

bool AnimationEventReceiver::HasAnimationEvent(std::string_view function) const {
    for (const auto& entry : handlers_)
        if (entry.first == function) return true;
    return false;
}

void AnimationEventReceiver::RegisterAnimationEvent(std::string function, std::function<void()> handler) {
    RegisterAnimationEvent(std::move(function), std::function<void(const AnimEventArg&)>(
                                                    [h = std::move(handler)](const AnimEventArg&) { h(); }));
}

void AnimationEventReceiver::RegisterAnimationEvent(std::string function,
                                                    std::function<void(const AnimEventArg&)> handler) {
    for (auto& entry : handlers_)
        if (entry.first == function) {
            entry.second = std::move(handler);
            return;
        }
    handlers_.emplace_back(std::move(function), std::move(handler));
}

// ---------------------------------------------------------------- scene target

void SceneAnimationTarget::ReportOnce(const std::string& key, const std::string& message) {
    // Clips write every frame; one line per missing thing is enough to find the authoring mistake.
    if (reported_.insert(key).second) log::Error("anim", message);
}

Object* SceneAnimationTarget::Resolve(const std::string& path) {
    Object& root = owner_->GetObject();
    Object* o = root.Find(path);
    if (!o) ReportOnce("path:" + path, fmt::format("'{}' has no child \"{}\" to animate", root.Name(), path));
    return o;
}

void SceneAnimationTarget::SetFloat(const std::string& path, AnimProperty property, const std::string& name,
                                    float value) {
    Object* o = Resolve(path);
    if (!o) return;
    // Unchanged values are not written again: each transform write counts as a move (physics reads
    // it as a teleport), and a clip holding a pose would otherwise move its objects every frame.
    Vec2 p = o->LocalPosition(), s = o->LocalScale();
    switch (property) {
        case AnimProperty::PositionX:
            if (p.x != value) o->SetLocalPosition({value, p.y});
            return;
        case AnimProperty::PositionY:
            if (p.y != value) o->SetLocalPosition({p.x, value});
            return;
        case AnimProperty::ScaleX:
            if (s.x != value) o->SetLocalScale({value, s.y});
            return;
        case AnimProperty::ScaleY:
            if (s.y != value) o->SetLocalScale({s.x, value});
            return;
        case AnimProperty::Rotation:
            if (o->LocalRotation() != value) o->SetLocalRotation(value);
            return;
        case AnimProperty::ColorR:
        case AnimProperty::ColorG:
        case AnimProperty::ColorB:
        case AnimProperty::ColorA: {
            auto* c = o->GetComponent<ColorTarget>();
            if (!c) {
                ReportOnce("color:" + path,
                           fmt::format("'{}' has nothing with a colour to animate", o->Name()));
                return;
            }
            Color col = c->GetColor();
            float& channel = property == AnimProperty::ColorR   ? col.r
                             : property == AnimProperty::ColorG ? col.g
                             : property == AnimProperty::ColorB ? col.b
                                                                : col.a;
            channel = value;
            c->SetColor(col);
            return;
        }
        case AnimProperty::Custom: {
            bool taken = false;
            for (AnimatedFloats* f : o->GetComponents<AnimatedFloats>())
                taken = f->SetAnimatedFloat(name, value) || taken;
            if (!taken)
                ReportOnce("float:" + path + ":" + name,
                           fmt::format("'{}' has no animated property \"{}\"", o->Name(), name));
            return;
        }
        case AnimProperty::Active:
            SetActive(path, value >= 0.5f);
            return;
    }
}

void SceneAnimationTarget::SetActive(const std::string& path, bool active) {
    if (Object* o = Resolve(path)) o->SetActive(active);
}

void SceneAnimationTarget::FireEvent(const std::string& function, const AnimEventArg& arg) {
    Object& root = owner_->GetObject();
    bool taken = false;
    const std::string call = fmt::format("animation event \"{}\"", function);
    for (AnimationEventReceiver* r : root.GetComponents<AnimationEventReceiver>()) {
        if (!r->HasAnimationEvent(function)) continue;
        taken = true;
        auto* component = dynamic_cast<Component*>(r);
        root.GetEngine().Guard(component, call.c_str(), [&] { r->ReceiveAnimationEvent(function, arg); });
    }
    if (!taken)
        ReportOnce("event:" + function,
                   fmt::format("animation event \"{}\" on '{}': no component there takes it", function,
                               root.Name()));
}

}  // namespace engine
