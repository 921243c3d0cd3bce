/*
 * Applies clips and their events to the objects under an owner, and keeps the name tables through
 * which components offer animated floats and event handlers. WriteClip is the path for whole
 * clips: Bind finds each track's object and components, and later samples reuse them until the
 * hierarchy version, the clip or the target changes. SetFloat and SetActive look everything up on
 * the spot instead. FireEvent hands an event to the receivers on the owner's own object. Failures
 * pass through key_ and FirstReport, so that a repeated one is logged once.
 */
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

// The position lets a binding skip the name search on later writes; -1 means the name is not
// registered at this moment.
int AnimatedFloats::AnimatedFloatIndex(std::string_view name) const {
    for (size_t i = 0; i < floats_.size(); ++i)
        if (floats_[i].first == name) return int(i);
    return -1;
}

void AnimatedFloats::RegisterAnimatedFloat(std::string name, std::function<void(float)> setter) {
    for (auto& entry : floats_)
        if (entry.first == name) {
            // Replacing in place leaves the index of each entry as it was.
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

// Wraps the handler in one that ignores the argument, so both kinds share one table. Spelling out
// the std::function type selects the overload below.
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

namespace {

bool IsSceneColourProperty(AnimProperty property) {
    return property == AnimProperty::ColorR || property == AnimProperty::ColorG ||
           property == AnimProperty::ColorB || property == AnimProperty::ColorA;
}

}  // namespace

// What one clip's tracks found under the owner, track by track: the object its path names (null when
// it names nothing), and what that object offers the track's property.
class SceneAnimationTarget::TrackTargets final : public ClipBinding {
  public:
    // Entry i belongs to track i of the clip. The pointers are plain and own nothing, so they are
    // used only after the version has been compared with the owner's.
    struct Track {
        Object* object = nullptr;
        ColorTarget* colour = nullptr;
        // An offset and not a pointer, because floats may reallocate while later tracks are being
        // bound.
        uint32_t firstFloat = 0;  // into floats
        uint32_t floatCount = 0;
        bool reported = false;  // this track's failure has been looked at for the log
    };

    uint64_t version = 0;  // the owner's HierarchyVersion when found
    std::vector<Track> tracks;
    std::vector<BoundFloat> floats;
};

// Callers build the failure's text in key_ first. Its prefix keeps kinds apart, so a missing path
// and a missing colour at the same path are both logged.
bool SceneAnimationTarget::FirstReport() {
    if (reported_.count(key_)) return false;
    reported_.insert(key_);
    return true;
}

void SceneAnimationTarget::ReportMissingPath(const std::string& path) {
    key_.assign("path:");
    key_ += path;
    if (FirstReport())
        log::Error("anim", fmt::format("'{}' has no child \"{}\" to animate", owner_->GetObject().Name(), path));
}

Object* SceneAnimationTarget::Resolve(const std::string& path) {
    Object* o = owner_->GetObject().Find(path);
    if (!o) ReportMissingPath(path);
    return o;
}

// Writes one value using what the caller has already looked up: colour for the colour channels,
// floats and count for Custom. A true reported flag skips even the building of key_, so a track
// that keeps failing costs little.
void SceneAnimationTarget::Write(Object& o, const std::string& path, AnimProperty property,
                                 const std::string& name, float value, ColorTarget* colour,
                                 const BoundFloat* floats, size_t count, bool& reported) {
    // Unchanged values are not written again: each transform write counts as a move (physics reads
    // it as a teleport), and a clip holding a pose would otherwise move its objects every frame.
    Vec2 p = o.LocalPosition(), s = o.LocalScale();
    // Axes are animated singly, so the other one is written back as it is. At position (3, 5), a
    // PositionX of 3 writes nothing and a PositionX of 4 writes (4, 5).
    switch (property) {
        case AnimProperty::PositionX:
            if (p.x != value) o.SetLocalPosition({value, p.y});
            return;
        case AnimProperty::PositionY:
            if (p.y != value) o.SetLocalPosition({p.x, value});
            return;
        case AnimProperty::ScaleX:
            if (s.x != value) o.SetLocalScale({value, s.y});
            return;
        case AnimProperty::ScaleY:
            if (s.y != value) o.SetLocalScale({s.x, value});
            return;
        case AnimProperty::Rotation:
            if (o.LocalRotation() != value) o.SetLocalRotation(value);
            return;
        case AnimProperty::ColorR:
        case AnimProperty::ColorG:
        case AnimProperty::ColorB:
        case AnimProperty::ColorA: {
            if (!colour) {
                if (reported) return;
                reported = true;
                // The key leaves out the channel, so four colour tracks on one path produce one
                // message.
                key_.assign("color:");
                key_ += path;
                if (FirstReport())
                    log::Error("anim", fmt::format("'{}' has nothing with a colour to animate", o.Name()));
                return;
            }
            // Reads the whole colour, changes one channel and writes it back, so separate tracks
            // for red, green and blue build on each other's results.
            Color col = colour->GetColor();
            float& channel = property == AnimProperty::ColorR   ? col.r
                             : property == AnimProperty::ColorG ? col.g
                             : property == AnimProperty::ColorB ? col.b
                                                                : col.a;
            channel = value;
            colour->SetColor(col);
            return;
        }
        case AnimProperty::Custom: {
            bool taken = false;
            for (size_t i = 0; i < count; ++i) {
                // A negative index means the name was unknown when bound, or that SetFloat made
                // the entry. The search by name then still finds a float registered since.
                if (floats[i].index >= 0) {
                    floats[i].floats->SetAnimatedFloatAt(floats[i].index, value);
                    taken = true;
                } else {
                    // The call stands left of || so that each component gets the value; the other
                    // way round, it would be skipped once one had taken it.
                    taken = floats[i].floats->SetAnimatedFloat(name, value) || taken;
                }
            }
            if (taken || reported) return;
            reported = true;
            key_.assign("float:");
            key_ += path;
            key_ += ':';
            key_ += name;
            if (FirstReport())
                log::Error("anim", fmt::format("'{}' has no animated property \"{}\"", o.Name(), name));
            return;
        }
        // Reached through SetFloat, since WriteClip deals with Active itself. The value is a
        // switch with its threshold at 0.5: 0.5 activates, 0.49 deactivates.
        case AnimProperty::Active:
            o.SetActive(value >= 0.5f);
            return;
    }
}

void SceneAnimationTarget::SetFloat(const std::string& path, AnimProperty property, const std::string& name,
                                    float value) {
    Object* o = Resolve(path);
    if (!o) return;
    ColorTarget* colour = IsSceneColourProperty(property) ? o->GetComponent<ColorTarget>() : nullptr;
    std::vector<BoundFloat> floats;
    if (property == AnimProperty::Custom)
        for (AnimatedFloats* f : o->GetComponents<AnimatedFloats>()) floats.push_back({f, -1});
    // Starts false on each call, so here only reported_ keeps a failure from being logged again.
    bool reported = false;
    Write(*o, path, property, name, value, colour, floats.data(), floats.size(), reported);
}

void SceneAnimationTarget::SetActive(const std::string& path, bool active) {
    if (Object* o = Resolve(path)) o->SetActive(active);
}

// Rebuilds the whole binding for this clip and target. The new entries have cleared reported
// flags, but FirstReport still holds back messages already logged.
void SceneAnimationTarget::Bind(const AnimClip& clip, TrackTargets& targets) {
    const Object& root = owner_->GetObject();
    targets.Target = this;
    targets.Clip = &clip;
    targets.version = root.HierarchyVersion();
    targets.tracks.clear();
    targets.floats.clear();
    for (const AnimTrack& track : clip.Tracks) {
        TrackTargets::Track t;
        t.object = root.Find(track.Path);
        if (t.object && IsSceneColourProperty(track.Property)) {
            t.colour = t.object->GetComponent<ColorTarget>();
        } else if (t.object && track.Property == AnimProperty::Custom) {
            // As GetComponents would list them, without a list of its own.
            t.firstFloat = static_cast<uint32_t>(targets.floats.size());
            for (const auto& c : t.object->Components())
                if (auto* f = dynamic_cast<AnimatedFloats*>(c.get()); f && !c->IsDestroying())
                    targets.floats.push_back({f, f->AnimatedFloatIndex(track.Name)});
            t.floatCount = static_cast<uint32_t>(targets.floats.size()) - t.firstFloat;
        }
        // Added even when the object was not found, which keeps tracks in step with clip.Tracks.
        targets.tracks.push_back(t);
    }
}

void SceneAnimationTarget::WriteClip(const AnimClip& clip, float t, std::unique_ptr<ClipBinding>& binding) {
    if (writing_) {
        // A write's side effect sampled again (a setter stepping its animator by hand): that sample
        // looks its targets up as it goes and leaves the bindings being written through alone.
        AnimationTarget::WriteClip(clip, t, binding);
        return;
    }
    TrackTargets* targets = nullptr;
    // Bind is what sets Target to this, so such a binding is known to be a TrackTargets and needs
    // no dynamic_cast.
    if (binding && binding->Target == this) {
        targets = static_cast<TrackTargets*>(binding.get());
    } else {
        // A binding filled by another scene target can be taken over; any other kind, or none, is
        // replaced. Either way its Target is not this, so the loop binds before the first write.
        targets = dynamic_cast<TrackTargets*>(binding.get());
        if (!targets) {
            binding = std::make_unique<TrackTargets>();
            targets = static_cast<TrackTargets*>(binding.get());
        }
        targets->Reset();
    }
    // Clears the flag on the way out even when a setter throws. Left set, it would send each later
    // sample down the unbound path above.
    struct Writing {
        bool& flag;
        explicit Writing(bool& f) : flag(f) { flag = true; }
        ~Writing() { flag = false; }
    } writing(writing_);

    const Object& root = owner_->GetObject();
    for (size_t i = 0; i < clip.Tracks.size(); ++i) {
        // Any write may change the tree (activation calls, a float's setter), so each looks again.
        if (targets->version != root.HierarchyVersion() || targets->Clip != &clip || targets->Target != this)
            Bind(clip, *targets);
        const AnimTrack& track = clip.Tracks[i];
        const float value = TrackValue(track, t);
        TrackTargets::Track& bound = targets->tracks[i];
        // One missing object does not stop the clip; the remaining tracks are still written.
        if (!bound.object) {
            if (!bound.reported) {
                bound.reported = true;
                ReportMissingPath(track.Path);
            }
            continue;
        }
        if (track.Property == AnimProperty::Active) {
            bound.object->SetActive(value >= 0.5f);
            continue;
        }
        Write(*bound.object, track.Path, track.Property, track.Name, value, bound.colour,
              targets->floats.data() + bound.firstFloat, bound.floatCount, bound.reported);
    }
}

void SceneAnimationTarget::FireEvent(const std::string& function, const AnimEventArg& arg) {
    Object& root = owner_->GetObject();
    // The list is kept between events and rebuilt when the hierarchy version has moved on.
    if (!receiversValid_ || receiversVersion_ != root.HierarchyVersion()) {
        receivers_.clear();
        for (const auto& c : root.Components())
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get()); r && !c->IsDestroying())
                receivers_.push_back({r, c.get()});
        receiversVersion_ = root.HierarchyVersion();
        receiversValid_ = true;
    }
    // The event goes to the receivers there were when it fired, whatever its handlers add or destroy;
    // the list is set aside meanwhile, since a handler may fire further events.
    std::vector<Receiver> receivers = std::move(receivers_);
    // Makes an event fired from inside a handler build its own list, as this one has been moved
    // out.
    receiversValid_ = false;
    bool taken = false;
    for (const Receiver& r : receivers) {
        // Asking first sets taken before the handler runs, so one that throws still counts as
        // having received the event.
        if (!r.receiver->HasAnimationEvent(function)) continue;
        taken = true;
        try {
            r.receiver->ReceiveAnimationEvent(function, arg);
        } catch (...) {
            // Logged as any guarded call is; the call's name is only made when there is a line to log.
            const std::string call = fmt::format("animation event \"{}\"", function);
            // A bare throw rethrows the exception being handled, so Guard meets it as if the
            // handler had been called inside it.
            root.GetEngine().Guard(r.component, call.c_str(), [] { throw; });
        }
    }
    // A nested event may have stored a newer list, which is then kept. Otherwise this one goes
    // back with the version it was built for, so a tree changed by handlers causes a rebuild next
    // time.
    if (!receiversValid_) {
        receivers_ = std::move(receivers);
        receiversValid_ = true;
    }
    if (taken) return;
    key_.assign("event:");
    key_ += function;
    if (FirstReport())
        log::Error("anim", fmt::format("animation event \"{}\" on '{}': no component there takes it", function,
                                       root.Name()));
}

}  // namespace engine
