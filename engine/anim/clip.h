// Animation clips as plain data, the target interface clips write into, and the two operations every
// player shares: sampling a clip at a time and finding the events a stretch of playback crossed.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/curve.h"

namespace engine {

// Bad animation data: a file that cannot be read, or a clip or controller that does not hold together.
// The message names the file and the place in it.
class AnimDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class AnimProperty {
    PositionX,
    PositionY,
    ScaleX,
    ScaleY,
    Rotation,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Active,  // steps at its keys (no blending): SetActive(value of the last key passed >= 0.5)
    Custom,  // any other float, named by the track
};

// "PositionX", ..., "Custom": the names used in data files.
std::string_view AnimPropertyName(AnimProperty property);
std::optional<AnimProperty> AnimPropertyFromName(std::string_view name);

struct AnimTrack {
    std::string Path;  // "" = the animated object itself, "child/grandchild" below it
    AnimProperty Property = AnimProperty::PositionX;
    std::string Name;  // the property's name when Property is Custom
    AnimationCurve Curve;

    bool operator==(const AnimTrack&) const = default;
};

enum class AnimArgKind { None, Text, Number };

struct AnimEventArg {
    AnimArgKind Kind = AnimArgKind::None;
    std::string Text;
    float Number = 0.0f;

    static AnimEventArg None() { return {}; }
    static AnimEventArg FromText(std::string text) { return {AnimArgKind::Text, std::move(text), 0.0f}; }
    static AnimEventArg FromNumber(float number) { return {AnimArgKind::Number, {}, number}; }

    bool operator==(const AnimEventArg&) const = default;
};

struct AnimEvent {
    float Time = 0.0f;  // seconds into the clip, within [0, Length]
    std::string Function;
    AnimEventArg Arg;

    bool operator==(const AnimEvent&) const = default;
};

struct AnimClip {
    std::string Name;
    float Length = 0.0f;  // seconds
    bool Loop = false;
    std::vector<AnimTrack> Tracks;
    std::vector<AnimEvent> Events;

    // Builder helpers so clips read well in code.
    AnimClip& AddTrack(std::string path, AnimProperty property, AnimationCurve curve);
    AnimClip& AddCustomTrack(std::string path, std::string name, AnimationCurve curve);
    AnimClip& AddEvent(float time, std::string function, AnimEventArg arg = {});

    bool operator==(const AnimClip&) const = default;
};

// The first thing wrong with a clip (bad length, events outside it, nameless Custom tracks), or "".
std::string FindClipProblem(const AnimClip& clip);

class AnimationTarget;

// What a target found for a clip's tracks, so that sampling the clip again needs no lookups. Whoever
// plays a clip keeps one per clip and target and passes it with every sample; the target fills it on
// first use and renews it when what it found may have changed. It names the clip and target it was
// made for, so a target remakes one made for another; Reset makes it be remade (do that when the clip
// it was made for may be gone, since another one may take its place in memory).
class ClipBinding {
  public:
    virtual ~ClipBinding() = default;
    void Reset() {
        Target = nullptr;
        Clip = nullptr;
    }

    const AnimationTarget* Target = nullptr;
    const AnimClip* Clip = nullptr;
};

// What animation writes into. The scene binding implements it; tests record the calls.
class AnimationTarget {
  public:
    virtual ~AnimationTarget() = default;
    // Every property except Active; name is the track's name (empty unless property is Custom).
    virtual void SetFloat(const std::string& path, AnimProperty property, const std::string& name,
                          float value) = 0;
    virtual void SetActive(const std::string& path, bool active) = 0;
    virtual void FireEvent(const std::string& function, const AnimEventArg& arg) = 0;
    // Writes every track of the clip at t seconds into it (t within the clip). The default goes track
    // by track through SetFloat and SetActive; a target that can find its tracks' targets ahead keeps
    // them in binding (see ClipBinding).
    virtual void WriteClip(const AnimClip& clip, float t, std::unique_ptr<ClipBinding>& binding);
};

// The value a track writes at t seconds into its clip: Active tracks hold their last key's value,
// the others follow their curve.
float TrackValue(const AnimTrack& track, float t);

// Where playback of a clip stands: seconds since the clip started, not wrapped, so looping clips keep
// counting and the loop number is time / Length.
// Clips with a length of zero or less never loop: their time is always the end.
double ClipSampleTime(const AnimClip& clip, double elapsed);
// Normalised time, also not wrapped (2.25 = a quarter into the third loop); 1 for an empty clip.
double ClipNormalizedTime(const AnimClip& clip, double elapsed);

// Writes every track's value at the given elapsed time to the target, track by track.
void SampleClip(const AnimClip& clip, double elapsed, AnimationTarget& target);
// The same through the target's WriteClip, with the binding kept for this clip and target.
void SampleClip(const AnimClip& clip, double elapsed, AnimationTarget& target,
                std::unique_ptr<ClipBinding>& binding);

// Appends, in playback order, the events crossed while elapsed time went from `from` to `to`: those in
// (from, to], or [from, to] when includeFrom (the first update of a fresh start, so an event at the
// start time fires). A looping clip yields an event once for each loop crossed, at most
// kMaxLoopsPerStep loops' worth so a huge time step cannot stall a frame.
constexpr int kMaxLoopsPerStep = 64;
void CollectClipEvents(const AnimClip& clip, double from, double to, bool includeFrom,
                       std::vector<const AnimEvent*>& out);
// The same with the clip's events already in playback order (SortClipEvents), which players work out
// once per clip rather than on every step.
void CollectClipEvents(const AnimClip& clip, const std::vector<const AnimEvent*>& sorted, double from,
                       double to, bool includeFrom, std::vector<const AnimEvent*>& out);
// The clip's events in playback order: by time, those at the same time in the order written.
void SortClipEvents(const AnimClip& clip, std::vector<const AnimEvent*>& out);

}  // namespace engine
