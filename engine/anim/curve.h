// A float curve: keyframes with tangents, evaluated piecewise as cubic Hermite segments.
// Outside its keys a curve holds the first or last value, so clips never extrapolate wildly.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes in value per second. An infinite tangent makes the segment a step that holds the left value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys may come in any order; keys with a non-finite time or value are dropped, and of two keys at
    // the same time the later one wins.
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // No keys give 0, one key gives its value; before the first / after the last key the end value holds.
    float Evaluate(float t) const;
    float LastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    // Inserts in time order, replacing a key at exactly the same time. Returns false (and keeps the curve
    // unchanged) for a non-finite time or value.
    bool AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }

    // A straight line from (t0, v0) to (t1, v1): both tangents equal the slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow start, slow stop.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The same value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    bool operator==(const AnimationCurve&) const = default;

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
