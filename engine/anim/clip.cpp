/*
 * Turns clips into values and events for a given stretch of playback. Callers pass unwrapped
 * elapsed seconds; ClipSampleTime folds them into the clip, TrackValue reads each track there, and
 * the result goes to an AnimationTarget. Events take a separate path: SortClipEvents orders
 * pointers to them and CollectClipEvents picks those crossed between two elapsed times. Both paths
 * use Loops to decide whether time wraps or stops at the end.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace engine {

namespace {

// Both name lookups scan this table, so a new property needs a row here and a larger array size.
constexpr std::array<std::pair<AnimProperty, std::string_view>, 11> kPropertyNames{{
    {AnimProperty::PositionX, "PositionX"},
    {AnimProperty::PositionY, "PositionY"},
    {AnimProperty::ScaleX, "ScaleX"},
    {AnimProperty::ScaleY, "ScaleY"},
    {AnimProperty::Rotation, "Rotation"},
    {AnimProperty::ColorR, "ColorR"},
    {AnimProperty::ColorG, "ColorG"},
    {AnimProperty::ColorB, "ColorB"},
    {AnimProperty::ColorA, "ColorA"},
    {AnimProperty::Active, "Active"},
    {AnimProperty::Custom, "Custom"},
}};

// A zero length counts as not looping even with Loop set, which keeps the divisions by length
// below away from zero.
bool Loops(const AnimClip& clip) {
    return clip.Loop && clip.Length > 0.0f;
}

// On/off tracks switch at their keys instead of blending: the value of the last key at or before t.
float HeldValue(const AnimationCurve& curve, float t) {
    const auto& keys = curve.Keys();
    if (keys.empty()) return 0.0f;
    // Finds the first key later than t, so the one before it holds. With keys at 0 and 0.5, t =
    // 0.5 already gives the second key's value; a t before the first key gives the first value.
    // The keys must be in time order.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    return after == keys.begin() ? keys.front().value : (after - 1)->value;
}

bool InRange(double t, double from, double to, bool includeFrom) {
    return (includeFrom ? t >= from : t > from) && t <= to;
}

}  // namespace

std::string_view AnimPropertyName(AnimProperty property) {
    for (const auto& [p, name] : kPropertyNames)
        if (p == property) return name;
    return "?";
}

std::optional<AnimProperty> AnimPropertyFromName(std::string_view name) {
    for (const auto& [p, n] : kPropertyNames)
        if (n == name) return p;
    return std::nullopt;
}

AnimClip& AnimClip::AddTrack(std::string path, AnimProperty property, AnimationCurve curve) {
    Tracks.push_back({std::move(path), property, {}, std::move(curve)});
    return *this;
}

AnimClip& AnimClip::AddCustomTrack(std::string path, std::string name, AnimationCurve curve) {
    Tracks.push_back({std::move(path), AnimProperty::Custom, std::move(name), std::move(curve)});
    return *this;
}

AnimClip& AnimClip::AddEvent(float time, std::string function, AnimEventArg arg) {
    Events.push_back({time, std::move(function), std::move(arg)});
    return *this;
}

// Stops at the first problem. Length is checked first because the event check compares against it,
// and isfinite is needed because a NaN would pass both range comparisons. An event exactly at
// Length is accepted.
std::string FindClipProblem(const AnimClip& clip) {
    if (!std::isfinite(clip.Length) || clip.Length < 0)
        return fmt::format("clip \"{}\": length must be a number >= 0", clip.Name);
    for (size_t i = 0; i < clip.Tracks.size(); ++i) {
        const AnimTrack& t = clip.Tracks[i];
        if (t.Property == AnimProperty::Custom && t.Name.empty())
            return fmt::format("clip \"{}\": track {} is Custom but has no property name", clip.Name, i);
    }
    for (size_t i = 0; i < clip.Events.size(); ++i) {
        const AnimEvent& e = clip.Events[i];
        if (!std::isfinite(e.Time) || e.Time < 0 || e.Time > clip.Length)
            return fmt::format("clip \"{}\": event {} (\"{}\") at {} lies outside the clip (0..{})",
                               clip.Name, i, e.Function, e.Time, clip.Length);
        if (e.Function.empty())
            return fmt::format("clip \"{}\": event {} has no function name", clip.Name, i);
    }
    return "";
}

double ClipSampleTime(const AnimClip& clip, double elapsed) {
    if (clip.Length <= 0.0f) return 0.0;
    elapsed = std::max(elapsed, 0.0);
    if (!Loops(clip)) return std::min(elapsed, static_cast<double>(clip.Length));
    // With length 2, elapsed 4.5 samples at 0.5 and elapsed 4 samples at 0, so a looping clip
    // shows its start at the wrap while a non-looping one holds its end.
    return std::fmod(elapsed, static_cast<double>(clip.Length));
}

// Not clamped for non-looping clips either: length 0.5 and elapsed 1.25 give 2.5, so the result
// tells how far past the end playback is.
double ClipNormalizedTime(const AnimClip& clip, double elapsed) {
    if (clip.Length <= 0.0f) return 1.0;
    return std::max(elapsed, 0.0) / clip.Length;
}

float TrackValue(const AnimTrack& track, float t) {
    return track.Property == AnimProperty::Active ? HeldValue(track.Curve, t) : track.Curve.Evaluate(t);
}

// This default looks tracks up by path each time and leaves the binding untouched.
void AnimationTarget::WriteClip(const AnimClip& clip, float t, std::unique_ptr<ClipBinding>&) {
    for (const AnimTrack& track : clip.Tracks) {
        if (track.Property == AnimProperty::Active) {
            SetActive(track.Path, TrackValue(track, t) >= 0.5f);
        } else {
            SetFloat(track.Path, track.Property, track.Name, TrackValue(track, t));
        }
    }
}

void SampleClip(const AnimClip& clip, double elapsed, AnimationTarget& target) {
    float t = static_cast<float>(ClipSampleTime(clip, elapsed));
    // Not the target's WriteClip: this is the path that looks every track's target up on each write.
    for (const AnimTrack& track : clip.Tracks) {
        if (track.Property == AnimProperty::Active) {
            target.SetActive(track.Path, TrackValue(track, t) >= 0.5f);
        } else {
            target.SetFloat(track.Path, track.Property, track.Name, TrackValue(track, t));
        }
    }
}

void SampleClip(const AnimClip& clip, double elapsed, AnimationTarget& target,
                std::unique_ptr<ClipBinding>& binding) {
    // Wraps the time first, since WriteClip expects t within the clip.
    target.WriteClip(clip, static_cast<float>(ClipSampleTime(clip, elapsed)), binding);
}

void SortClipEvents(const AnimClip& clip, std::vector<const AnimEvent*>& out) {
    // Events are authored in any order; playback order is by time.
    out.clear();
    out.reserve(clip.Events.size());
    // The pointers refer into clip.Events, so they are valid only while the clip lives and its
    // event list is not changed.
    for (const AnimEvent& e : clip.Events) out.push_back(&e);
    std::stable_sort(out.begin(), out.end(),
                     [](const AnimEvent* a, const AnimEvent* b) { return a->Time < b->Time; });
}

// Sorts on every call; an empty or backward stretch returns before that cost.
void CollectClipEvents(const AnimClip& clip, double from, double to, bool includeFrom,
                       std::vector<const AnimEvent*>& out) {
    if (clip.Events.empty() || to < from) return;
    std::vector<const AnimEvent*> sorted;
    SortClipEvents(clip, sorted);
    CollectClipEvents(clip, sorted, from, to, includeFrom, out);
}

void CollectClipEvents(const AnimClip& clip, const std::vector<const AnimEvent*>& sorted, double from,
                       double to, bool includeFrom, std::vector<const AnimEvent*>& out) {
    if (sorted.empty() || to < from) return;

    if (!Loops(clip)) {
        // Time stops at the end, so each event can only ever be crossed once.
        double length = std::max(0.0f, clip.Length);
        // With length 1, a step from 0.9 to 1.3 becomes 0.9 to 1 and fires an event at 1. The next
        // step, 1.3 to 1.6, becomes 1 to 1 and fires nothing.
        double a = std::min(std::max(from, 0.0), length), b = std::min(std::max(to, 0.0), length);
        if (a == b && !includeFrom) return;
        for (const AnimEvent* e : sorted)
            if (InRange(e->Time, a, b, includeFrom)) out.push_back(e);
        return;
    }
    double length = clip.Length;
    // An event at the clip's end and the next loop's event at 0 both land on the wrap; loop by loop in
    // time order keeps the end one first.
    long long firstLoop = static_cast<long long>(std::floor(from / length)) - 1;
    long long lastLoop = static_cast<long long>(std::floor(to / length));
    // A huge step keeps the newest loops and drops the oldest: length 1, from 0 to 100, starts at
    // loop 36.
    firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerStep);
    // Playback has no loop before 0, so the early start is cut off there.
    for (long long loop = std::max(firstLoop, 0LL); loop <= lastLoop; ++loop) {
        for (const AnimEvent* e : sorted) {
            double t = loop * length + e->Time;
            // The first and last loops are usually only partly covered, so each event is still
            // tested on the unwrapped timeline.
            if (InRange(t, from, to, includeFrom)) out.push_back(e);
        }
    }
}

}  // namespace engine
