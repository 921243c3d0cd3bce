/*
 * Stores keyframes sorted by unique time and evaluates the curve between them. Construction and
 * the factory functions all insert through AddKey, which keeps that order, and Evaluate relies on
 * it for its binary search.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

bool AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return false;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        keys_.insert(it, key);
    }
    return true;
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // NaN must be caught here: it fails both comparisons, and the search below would then return
    // end().
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;

    // First key strictly after t; t lies inside (left.time, right.time) which is never empty since key
    // times are unique.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                  [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    float dt = k1.time - k0.time;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per second, so their weights are scaled by dt. EaseInOut(0, 0, 2, 10) at
    // t = 0.5 has s = 0.25 and h01 = 0.15625, which gives 1.5625.
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // The Hermite sum with h00 = 1 - h01 folded in, so a flat segment gives back its value exactly.
    return k0.value + (k1.value - k0.value) * h01 + dt * (h10 * k0.outTangent + h11 * k1.inTangent);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With equal times the slope is 0 instead of a division by zero, and the second key replaces
    // the first.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

}  // namespace engine
