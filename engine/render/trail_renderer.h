// A ribbon left behind a moving object. The object's position is sampled after every frame's steps;
// each sample lives Time seconds. Width and colour run from the head (Start*, the object) to the
// tail (End*, the oldest sample), so the default fades out toward the tail.
#pragma once

#include <deque>

#include "engine/core/math.h"
#include "engine/render/drawable.h"

namespace engine {

class TrailRenderer : public Drawable {
  public:
    float Time = 0.5f;               // seconds each sample lives
    float MinVertexDistance = 0.1f;  // world units the object moves before a new sample is taken
    float StartWidth = 0.2f;         // world units
    float EndWidth = 0.0f;
    engine::Color StartColor = engine::Color::White();
    engine::Color EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool Emitting = true;          // false: no new samples; the old ones still age away
    bool UseUnscaledTime = false;  // age samples in real time, so the trail fades while the game is paused

    // Forgets every sample (for an object that jumps, e.g. when it is reused).
    void Clear() { points_.clear(); }
    size_t PointCount() const { return points_.size(); }

    void Draw(Renderer& renderer, const View& view) override;

  protected:
    void OnEnable() override { Clear(); }
    void LateUpdate() override;

  private:
    struct Sample {
        Vec2 position;
        double time;
    };
    double Now() const;

    std::deque<Sample> points_;  // oldest first
};

}  // namespace engine
