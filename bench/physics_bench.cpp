// The demo pile: 60 balls of radius 0.3 dropped from random heights into a box with a floor and two
// walls. The same world is run through the engine (frames of 1/60 s, the physics module stepping
// every 0.02 s of game time, no renderer) and as a bare Box2D world stepped directly, to measure
// what the engine adds on top of the physics itself.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vec2;

constexpr int kBalls = 60;
constexpr float kRadius = 0.3f;
constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr int kFallFrames = 180;  // 3 s: 150 steps, from the drop until the pile has mostly settled
constexpr int kRestFrames = 60;   // 1 s of the settled pile: 50 steps

struct Wall {
    Vec2 center, size;
};
const Wall kWalls[] = {
    {{0.0f, -0.25f}, {7.0f, 0.5f}}, {{-3.25f, 7.0f}, {0.5f, 14.0f}}, {{3.25f, 7.0f}, {0.5f, 14.0f}}};

std::vector<Vec2> DropPoints() {
    std::mt19937 rng(20240601u);
    std::uniform_real_distribution<float> x(-2.6f, 2.6f), y(1.0f, 11.0f);
    std::vector<Vec2> points;
    for (int i = 0; i < kBalls; ++i) points.push_back({x(rng), y(rng)});
    return points;
}

// ---------------------------------------------------------------- through the engine

std::unique_ptr<engine::Engine> EnginePile() {
    auto e = std::make_unique<engine::Engine>();
    e->AddModule<engine::Physics>();
    for (const Wall& w : kWalls) {
        engine::Object& o = e->CreateObject("Wall");
        o.SetPosition(w.center);
        o.AddComponentWith<engine::BoxCollider2D>([&](engine::BoxCollider2D& c) { c.SetSize(w.size); });
    }
    for (Vec2 p : DropPoints()) {
        engine::Object& o = e->CreateObject("Cell");
        o.SetPosition(p);
        o.AddComponent<engine::Rigidbody2D>();
        o.AddComponentWith<engine::CircleCollider2D>(
            [](engine::CircleCollider2D& c) { c.SetRadius(kRadius); });
    }
    return e;
}

void BM_EnginePileFalls(benchmark::State& state) {
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = EnginePile();
        state.ResumeTiming();
        for (int f = 0; f < kFallFrames; ++f) e->Frame(kFrameDelta);
        state.PauseTiming();
        steps = e->GetModule<engine::Physics>()->StepCount();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_EnginePileFalls)->Unit(benchmark::kMicrosecond);

void BM_EnginePileAtRest(benchmark::State& state) {
    auto e = EnginePile();
    for (int f = 0; f < kFallFrames; ++f) e->Frame(kFrameDelta);
    for (auto _ : state)
        for (int f = 0; f < kRestFrames; ++f) e->Frame(kFrameDelta);
}
BENCHMARK(BM_EnginePileAtRest)->Unit(benchmark::kMicrosecond);

// The physics module alone, stepped by hand: what the module adds, without the engine's frame loop.
// Its world is the bare one below step for step (same bodies, same order), so the times compare.
void BM_ModulePileFalls(benchmark::State& state) {
    const int steps = int(kFallFrames * kFrameDelta / kStep + 0.5f);
    for (auto _ : state) {
        state.PauseTiming();
        auto e = EnginePile();
        engine::Physics& physics = *e->GetModule<engine::Physics>();
        state.ResumeTiming();
        for (int s = 0; s < steps; ++s) physics.Simulate(kStep);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_ModulePileFalls)->Unit(benchmark::kMicrosecond);

void BM_ModulePileAtRest(benchmark::State& state) {
    auto e = EnginePile();
    engine::Physics& physics = *e->GetModule<engine::Physics>();
    const int fall = int(kFallFrames * kFrameDelta / kStep + 0.5f);
    const int rest = int(kRestFrames * kFrameDelta / kStep + 0.5f);
    for (int s = 0; s < fall; ++s) physics.Simulate(kStep);
    for (auto _ : state)
        for (int s = 0; s < rest; ++s) physics.Simulate(kStep);
}
BENCHMARK(BM_ModulePileAtRest)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- bare Box2D, the same bodies

std::unique_ptr<b2World> BarePile() {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    for (const Wall& w : kWalls) {
        b2BodyDef def;
        def.position.Set(w.center.x, w.center.y);
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(w.size.x * 0.5f, w.size.y * 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
    }
    for (Vec2 p : DropPoints()) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.y);
        def.angularDamping = 0.05f;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.friction = 0.4f;
        fd.density = 1.0f;
        body->CreateFixture(&fd);
        // The engine's bodies weigh 1 whatever their size; the bare ones must too.
        b2MassData md;
        md.mass = 1.0f;
        md.center.SetZero();
        md.I = 0.5f * kRadius * kRadius;
        body->SetMassData(&md);
    }
    return world;
}

void BM_Box2DPileFalls(benchmark::State& state) {
    const int steps = int(kFallFrames * kFrameDelta / kStep + 0.5f);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = BarePile();
        state.ResumeTiming();
        for (int s = 0; s < steps; ++s) world->Step(kStep, 8, 3);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_Box2DPileFalls)->Unit(benchmark::kMicrosecond);

void BM_Box2DPileAtRest(benchmark::State& state) {
    auto world = BarePile();
    const int fall = int(kFallFrames * kFrameDelta / kStep + 0.5f);
    const int rest = int(kRestFrames * kFrameDelta / kStep + 0.5f);
    for (int s = 0; s < fall; ++s) world->Step(kStep, 8, 3);
    for (auto _ : state)
        for (int s = 0; s < rest; ++s) world->Step(kStep, 8, 3);
}
BENCHMARK(BM_Box2DPileAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
