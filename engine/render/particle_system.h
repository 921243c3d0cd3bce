// A simple particle emitter: particles leave a circle at a start speed outward, fall by a share of
// gravity and die after their lifetime. Emission runs by a rate per second and by bursts at set
// times of each cycle of Duration seconds. Draws its sprite, or a soft disc without one. Random
// draws come from the engine's global generator, so a seeded run repeats.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

// A value picked uniformly between Min and Max each time it is used (a constant when they are equal).
struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : Min(value), Max(value) {}
    constexpr FloatRange(float min, float max) : Min(min), Max(max) {}
    float Pick() const;
};

struct ParticleBurst {
    float Time = 0.0f;  // seconds into the cycle
    int Count = 10;
};

class ParticleSystem : public Drawable {
  public:
    float Duration = 5.0f;
    bool Looping = true;
    bool PlayOnAwake = true;  // plays each time the component becomes active
    FloatRange StartLifetime{5.0f};
    FloatRange StartSpeed{5.0f};  // world units per second
    FloatRange StartSize{1.0f};   // diameter in world units
    engine::Color StartColor = engine::Color::White();
    float GravityModifier = 0.0f;  // share of 9.81 units/s^2 downward
    float EmissionRate = 10.0f;    // particles per second while playing
    std::vector<ParticleBurst> Bursts;
    float ShapeRadius = 1.0f;   // particles start anywhere inside this circle
    bool FadeOut = false;       // alpha falls to 0 over each particle's life
    float EndSizeScale = 1.0f;  // size at the end of life, relative to the start size
    bool WorldSpace = true;     // false: particles move with the object
    bool UseUnscaledTime = false;
    int MaxParticles = 1000;
    engine::Sprite Sprite;  // empty: a soft disc

    void Play();   // restarts the cycle
    void Stop();   // stops emitting; live particles run out their lives
    void Clear();  // removes every live particle
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    size_t ParticleCount() const { return particles_.size(); }

    struct Particle {
        Vec2 Position;  // world, or local to the object when not WorldSpace
        Vec2 Velocity;
        float Size;
        float Age;
        float Lifetime;
        engine::Color Color;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

    // Advances the system by dt seconds (the engine does it each frame).
    void Simulate(float dt);

    void Draw(Renderer& renderer, const View& view) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void EmitOne();

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
