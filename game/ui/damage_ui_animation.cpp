/*
 * Plays one clip on many objects, each with its own clip time. For accepts only a controller that
 * comes down to one clip and one speed; Add then gives an animator's object a slot and looks up
 * what its tracks write. Step advances the slots that are live, active and started and writes the
 * sampled values, looking targets up again when an object's hierarchy has changed. Removed slots
 * are reused, so a slot number is good only until its Remove.
 */
#include "game/ui/damage_ui_animation.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/color_target.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace game {

static bool IsDamageUIColourTrack(engine::AnimProperty p) {
    return p == engine::AnimProperty::ColorR || p == engine::AnimProperty::ColorG || p == engine::AnimProperty::ColorB ||
           p == engine::AnimProperty::ColorA;
}

std::unique_ptr<DamageUIAnimation> DamageUIAnimation::For(
    std::shared_ptr<const engine::AnimatorController> controller, const std::string& stateName) {
    if (!controller || controller->Layers.size() != 1) return nullptr;
    const engine::AnimLayer& layer = controller->Layers[0];
    if (layer.States.size() != 1 || !layer.Transitions.empty()) return nullptr;
    const engine::AnimState& state = layer.States[0];
    if (state.Name != stateName || !state.SpeedParameter.empty()) return nullptr;
    const engine::AnimClip* clip = controller->FindClip(state.Clip);
    if (!clip || !clip->Events.empty()) return nullptr;
    for (const engine::AnimTrack& track : clip->Tracks)
        if (track.Property == engine::AnimProperty::Active) return nullptr;
    // A speed that is not finite would spoil every clip time for good, so it counts as standing
    // still.
    const double speed = std::isfinite(double(state.Speed)) ? double(state.Speed) : 0.0;
    return std::unique_ptr<DamageUIAnimation>(new DamageUIAnimation(std::move(controller), *clip, speed));
}

// clip_ is a plain pointer to a clip the controller handed out, so controller_ is held alongside
// it to keep it alive.
DamageUIAnimation::DamageUIAnimation(std::shared_ptr<const engine::AnimatorController> controller,
                                     const engine::AnimClip& clip, double speed)
    : controller_(std::move(controller)), clip_(&clip), speed_(speed), trackCount_(clip.Tracks.size()) {}

// The controller is compared by address, so an equal copy does not fit. An animator that keeps its
// state while disabled is turned down because a number shown again here starts over from zero.
bool DamageUIAnimation::Fits(const engine::Animator& animator) const {
    return animator.Controller() == controller_.get() && animator.UpdateMode == engine::AnimatorUpdateMode::Normal &&
           !animator.KeepStateOnDisable;
}

int DamageUIAnimation::Add(engine::Animator& animator) {
    // Switched off first, or the animator would write the same properties by its own clock.
    animator.SetEnabled(false);
    size_t slot;
    // A freed slot is taken before the arrays grow. Slot s owns the trackCount_ elements of
    // tracks_ from s * trackCount_, so with 3 tracks slot 2 has elements 6 to 8; both arrays must
    // grow together to keep that true.
    if (!free_.empty()) {
        slot = size_t(free_.back());
        free_.pop_back();
    } else {
        slot = entries_.size();
        entries_.emplace_back();
        tracks_.resize(tracks_.size() + trackCount_);
    }
    Entry& e = entries_[slot];
    // Clears what the slot's last number left. active and started begin false, so nothing is
    // written until SetActive and MarkStarted have both been called.
    e = Entry{};
    e.root = &animator.GetObject();
    e.live = true;
    Bind(slot);
    return int(slot);
}

void DamageUIAnimation::Remove(int slot) {
    Entry& e = entries_[size_t(slot)];
    // A second Remove of a free slot ends here; listing it twice would later hand one slot to two
    // numbers.
    if (!e.live) return;
    e = Entry{};
    free_.push_back(slot);
}

void DamageUIAnimation::Restart(int slot) { entries_[size_t(slot)].time = 0.0; }

void DamageUIAnimation::SetActive(int slot, bool active) { entries_[size_t(slot)].active = active; }

void DamageUIAnimation::MarkStarted(int slot) { entries_[size_t(slot)].started = true; }

// Finds, for each track, the object under the root and the component to write, so that frames need
// no search. The pointers hold for one hierarchy version, which is noted here and checked by
// Write. A path that leads nowhere leaves object null, and WriteTrack reports it.
void DamageUIAnimation::Bind(size_t slot) {
    Entry& e = entries_[slot];
    e.version = e.root->HierarchyVersion();
    for (size_t i = 0; i < trackCount_; ++i) {
        const engine::AnimTrack& track = clip_->Tracks[i];
        BoundTrack& b = tracks_[slot * trackCount_ + i];
        b = BoundTrack{};
        b.object = e.root->Find(track.Path);
        if (!b.object) continue;
        if (IsDamageUIColourTrack(track.Property)) {
            b.colour = b.object->GetComponent<engine::ColorTarget>();
        } else if (track.Property == engine::AnimProperty::Custom) {
            for (const auto& c : b.object->Components()) {
                auto* f = dynamic_cast<engine::AnimatedFloats*>(c.get());
                if (!f || c->IsDestroying()) continue;
                if (b.floats) {
                    // With a second component offering floats, either may own the property, so the
                    // cached one is no longer enough and WriteTrack asks them all by name.
                    b.moreFloats = true;
                    break;
                }
                b.floats = f;
                b.index = f->AnimatedFloatIndex(track.Name);
            }
        }
    }
}

void DamageUIAnimation::Step(float dt) {
    // A negative or non-finite dt counts as zero: the values are still written, but no clip time
    // moves.
    const double step = std::isfinite(dt) && dt > 0 ? double(dt) : 0.0;
    // Each number's parts lie apart in memory; asking for those a few numbers ahead while this one
    // is written lets their loads overlap instead of waiting on each in turn.
    constexpr size_t kAhead = 6;
    for (size_t slot = 0; slot < entries_.size(); ++slot) {
        if (slot + kAhead < entries_.size()) {
            const Entry& next = entries_[slot + kAhead];
            if (next.live && next.active) {
                __builtin_prefetch(next.root);
                for (size_t i = 0; i < trackCount_; ++i) {
                    const BoundTrack& b = tracks_[(slot + kAhead) * trackCount_ + i];
                    // A prefetch is only a hint and does not fault on a bad address, so the null
                    // pointers of unbound tracks need no check.
                    __builtin_prefetch(b.object);
                    __builtin_prefetch(b.colour);
                    __builtin_prefetch(b.floats);
                }
            }
        }
        Entry& e = entries_[slot];
        if (!e.live || !e.active || !e.started) continue;
        // The running time is not wrapped or clamped here; ClipSampleTime turns it into the time
        // to sample. At speed 2 a frame of 0.016 s adds 0.032.
        e.time += step * speed_;
        Write(slot, float(engine::ClipSampleTime(*clip_, e.time)));
    }
}

void DamageUIAnimation::Write(size_t slot, float t) {
    Entry& e = entries_[slot];
    for (size_t i = 0; i < trackCount_; ++i) {
        // A write may change the tree (a float's setter), so each track looks again.
        if (e.version != e.root->HierarchyVersion()) Bind(slot);
        const engine::AnimTrack& track = clip_->Tracks[i];
        WriteTrack(track, tracks_[slot * trackCount_ + i], track.Curve.Evaluate(t));
    }
}

void DamageUIAnimation::ReportOnce(const std::string& key, const std::string& message) {
    // insert tells whether the key is new, so a broken track is logged once instead of for every
    // number in every frame.
    if (reported_.insert(key).second) engine::log::Error("anim", message);
}

void DamageUIAnimation::WriteTrack(const engine::AnimTrack& track, BoundTrack& bound, float value) {
    using engine::AnimProperty;
    engine::Object* o = bound.object;
    if (!o) {
        ReportOnce("path:" + track.Path,
                   fmt::format("the damage number has no child \"{}\" to animate", track.Path));
        return;
    }
    // Unchanged values are not written again, as an animator leaves them.
    const engine::Vec2 p = o->LocalPosition(), s = o->LocalScale();
    switch (track.Property) {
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
            if (!bound.colour) {
                ReportOnce("color:" + track.Path, fmt::format("'{}' has nothing with a colour to animate", o->Name()));
                return;
            }
            // Each colour track reads the present colour and replaces one channel, so a clip that
            // only fades alpha keeps the red, green and blue the number was given.
            engine::Color col = bound.colour->GetColor();
            float& channel = track.Property == AnimProperty::ColorR   ? col.r
                             : track.Property == AnimProperty::ColorG ? col.g
                             : track.Property == AnimProperty::ColorB ? col.b
                                                                      : col.a;
            channel = value;
            bound.colour->SetColor(col);
            return;
        }
        case AnimProperty::Custom: {
            bool taken = false;
            if (!bound.moreFloats) {
                // A known index goes straight to the property; with -1 the component is asked by
                // name each time, and its answer decides whether the miss is reported.
                if (bound.floats && bound.index >= 0) {
                    bound.floats->SetAnimatedFloatAt(bound.index, value);
                    taken = true;
                } else if (bound.floats) {
                    taken = bound.floats->SetAnimatedFloat(track.Name, value);
                }
            } else {
                // The call stands before the ||, so a component that takes the value does not keep
                // the later ones from being offered it.
                for (const auto& c : o->Components())
                    if (auto* f = dynamic_cast<engine::AnimatedFloats*>(c.get()); f && !c->IsDestroying())
                        taken = f->SetAnimatedFloat(track.Name, value) || taken;
            }
            if (!taken)
                ReportOnce("float:" + track.Path + ":" + track.Name,
                           fmt::format("'{}' has no animated property \"{}\"", o->Name(), track.Name));
            return;
        }
        case AnimProperty::Active:
            return;  // refused when made
    }
}

}  // namespace game
