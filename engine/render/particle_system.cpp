/*
 * Simulates and draws a particle effect. Update feeds the frame's delta to Simulate, which ages
 * and moves the live particles, drops the dead, then emits new ones along a cycle clock; Draw
 * turns what is left into one batch of textured quads. Play and Stop just set the flags and
 * counters that Simulate reads, while Emit adds particles whether or not the system is playing.
 */
#include "engine/render/particle_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

float FloatRange::Pick() const {
    // Equal ends take nothing from the random generator, so turning a constant into a range shifts
    // the later draws of a seeded run.
    return Min == Max ? Min : random::Range(Min, Max);
}

void ParticleSystem::OnEnable() {
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // An inactive effect keeps nothing: a pooled one starts clean when it comes back.
    Clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::Play() {
    playing_ = emitting_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
}

void ParticleSystem::Stop() {
    playing_ = emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // A full system drops the new particle rather than an old one.
    if (int(particles_.size()) >= MaxParticles) return;
    float angle = random::Range(0.0f, 2.0f * kPi);
    // The square root spreads particles evenly over the disc's area: a draw of 0.25 lands at half
    // the radius, and the inner half holds a quarter of the area.
    float dist = std::sqrt(random::Value()) * ShapeRadius;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    Particle p;
    p.Position = dir * dist;
    if (WorldSpace) p.Position += GetObject().Position();
    p.Velocity = dir * StartSpeed.Pick();
    p.Size = StartSize.Pick();
    // The floor keeps Draw's Age / Lifetime from dividing by zero.
    p.Lifetime = std::max(1e-3f, StartLifetime.Pick());
    p.Age = 0.0f;
    p.Color = StartColor;
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    const auto& t = GetEngine().GetTime();
    Simulate(UseUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move what lives, then emit, so new particles start this frame where they are born.
    for (auto& p : particles_) {
        p.Age += dt;
        p.Velocity.y -= kGravity * GravityModifier * dt;
        p.Position += p.Velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.Age >= p.Lifetime; }),
                     particles_.end());

    if (emitting_ && dt > 0.0f) {
        float duration = std::max(1e-3f, Duration);
        // With Duration 1, the clock at 0.9 and dt 0.3, a looping system walks 0.9 to 1.0, then 0
        // to 0.2.
        float remaining = dt;
        // Walk the cycle in pieces so each burst time of each cycle fires once, also across a wrap.
        while (remaining > 0.0f && emitting_) {
            float from = cycleTime_;
            float to = std::min(duration, from + remaining);
            // Without this the loop would not end, since remaining would not shrink.
            if (to <= from && from < duration) break;  // a step too small to move the clock
            // The end of a piece is left out, so a burst on the seam between two pieces fires
            // once, and one set at Duration does not fire.
            for (const auto& b : Bursts)
                if (b.Time >= from && b.Time < to) Emit(b.Count);
            // Fractions carry over: at 10 per second and 1/60 s frames, about 0.167 is added a
            // frame and a particle leaves on each sixth.
            emitDebt_ += EmissionRate * (to - from);
            // The nudge keeps a rate that matches the frame rate from losing one to rounding.
            int n = int(emitDebt_ + 1e-4f);
            emitDebt_ -= float(n);
            Emit(n);
            remaining -= to - from;
            cycleTime_ = to;
            if (cycleTime_ >= duration) {
                if (Looping)
                    cycleTime_ = 0.0f;
                else
                    emitting_ = false;
            }
        }
    }
    // A finished one-shot system stops playing once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(Renderer& renderer, const View& view) {
    if (particles_.empty()) return;
    float ppu = view.PixelsPerUnit();
    float biggest = 0.0f;
    // One texture, asked for at the largest size a particle can reach, serves the whole batch.
    for (auto& p : particles_) biggest = std::max(biggest, p.Size * std::max(1.0f, EndSizeScale));
    SDL_Texture* tex = Sprite ? renderer.Sprites().Texture(Sprite.Path, biggest * ppu, biggest * ppu)
                              : renderer.SoftCircle();
    if (!tex) return;

    Vec2 origin = WorldSpace ? Vec2{} : GetObject().Position();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    for (auto& p : particles_) {
        float life = Clamp01(p.Age / p.Lifetime);
        // Half the drawn width in pixels: size 1 growing to 3, at half its life and 100 pixels per
        // unit, gives 100.
        float size = p.Size * (1.0f + (EndSizeScale - 1.0f) * life) * ppu * 0.5f;
        if (size <= 0.05f) continue;
        Color c = p.Color;
        if (FadeOut) c.a *= 1.0f - life;
        SDL_Color sc = ToSdlColor(c);
        if (sc.a == 0) continue;
        Vec2 at = view.WorldToScreen(origin + p.Position);
        if (at.x + size < 0 || at.y + size < 0 || at.x - size > view.Width || at.y - size > view.Height)
            continue;
        int v = int(vertices.size());
        vertices.push_back({{at.x - size, at.y - size}, sc, {0, 0}});
        vertices.push_back({{at.x + size, at.y - size}, sc, {1, 0}});
        vertices.push_back({{at.x + size, at.y + size}, sc, {1, 1}});
        vertices.push_back({{at.x - size, at.y + size}, sc, {0, 1}});
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    renderer.DrawGeometry(tex, vertices, indices);
}

}  // namespace engine
