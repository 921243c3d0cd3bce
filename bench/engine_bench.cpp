// The engine core's own frame costs, headless and without modules, on a scene of N live objects:
//   SteadyFrame/<N>  one frame of 1/60 s where every object's component moves it in its Update,
//                    raises its own event (one listener, as a projectile's hit event has), a quarter
//                    of them run a routine, and nothing is created or destroyed
//   ChurnFrame/<N>   the same frame, plus 1 % of the objects destroyed (one in four of them by a
//                    timed destroy) and as many made from a template, from a component's Update, as
//                    the game makes and removes projectiles and effects
// Counters: per_object is the frame's time divided by N (flat when the frame's cost grows with N
// only linearly); allocs_per_frame counts calls to the global operator new inside the measured
// frames (by the counting allocator below, which serves this program only); allocs_per_churned is
// that count per object made and destroyed.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "game/common/event.h"

#include "bench/support/counting_allocator.h"

namespace {
auto& allocationCalls = bench_support::allocationCalls;
}  // namespace

namespace {

constexpr float kBenchFrame = 1.0f / 60.0f;

uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

engine::Routine Blink(float period, int& toggles) {
    for (;;) {
        co_await engine::WaitSeconds{period};
        ++toggles;
    }
}

// A moving object that reports each step through its own event, as a projectile does.
struct Mover : engine::Component {
    int order = 0;
    engine::Vec2 velocity{0.5f, -0.25f};
    game::Event<float> onStep;
    game::Event<float>::Token token = 0;
    float travelled = 0.0f;
    int toggles = 0;
    bool blinks = false;

    int ExecutionOrder() const override { return order; }
    void Awake() override {
        token = onStep.Subscribe([this](float d) { travelled += d; });
    }
    void Start() override {
        if (blinks) StartRoutine(Blink(0.1f, toggles));
    }
    void Update() override {
        const float dt = GetEngine().GetTime().deltaTime;
        engine::Object& o = GetObject();
        o.SetLocalPosition(o.LocalPosition() + velocity * dt);
        onStep.Raise(dt);
    }
    void OnDestroy() override { onStep.Unsubscribe(token); }
};

// Destroys and makes objects from its Update.
struct Churner : engine::Component {
    std::vector<engine::Object*>* live = nullptr;
    int perFrame = 0;
    uint32_t rng = 7;
    int ExecutionOrder() const override { return 5; }
    void Update() override {
        engine::Engine& e = GetEngine();
        for (int k = 0; k < perFrame && !live->empty(); ++k) {
            size_t at = NextRandom(rng) % live->size();
            engine::Object* victim = (*live)[at];
            (*live)[at] = live->back();
            live->pop_back();
            e.Destroy(victim, k % 4 == 3 ? 0.1f : 0.0f);
        }
        for (int k = 0; k < perFrame; ++k) live->push_back(&e.Instantiate("Mover"));
    }
};

struct Scene {
    engine::Engine e;
    std::vector<engine::Object*> live;
    uint32_t rng = 99;

    explicit Scene(int n, int churnPerFrame) {
        e.RegisterTemplate("Mover", [this](engine::Object& root) {
            static const int orders[] = {0, 10, 20, 30};
            const uint32_t r = NextRandom(rng);
            root.AddComponentWith<Mover>([&](Mover& m) {
                m.order = orders[r % 4];
                m.blinks = (r >> 2) % 4 == 0;
            });
            if ((r >> 4) % 8 == 0) {
                engine::Object& child = root.GetEngine().CreateObject("Trail", &root);
                child.AddComponentWith<Mover>([](Mover& m) { m.order = 30; });
            }
        });
        for (int i = 0; i < n; ++i) live.push_back(&e.Instantiate("Mover"));
        if (churnPerFrame > 0)
            e.CreateObject("Churner").AddComponentWith<Churner>([&](Churner& c) {
                c.live = &live;
                c.perFrame = churnPerFrame;
            });
        // Warm up: every list reaches the size it keeps, and the timed destroys come due.
        for (int i = 0; i < 120; ++i) e.Frame(kBenchFrame);
    }
};

void Report(benchmark::State& state, uint64_t allocations, int n, int churn) {
    const double frames = double(state.iterations());
    state.counters["per_object"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    if (churn > 0) state.counters["allocs_per_churned"] = double(allocations) / frames / double(churn);
}

void BM_SteadyFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    Scene s(n, 0);
    const uint64_t before = allocationCalls.load();
    for (auto _ : state) s.e.Frame(kBenchFrame);
    Report(state, allocationCalls.load() - before, n, 0);
    state.counters["objects"] = double(s.e.ObjectCount());
}

void BM_ChurnFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    const int churn = n / 100;
    Scene s(n, churn);
    const uint64_t before = allocationCalls.load();
    for (auto _ : state) s.e.Frame(kBenchFrame);
    Report(state, allocationCalls.load() - before, n, churn);
    state.counters["objects"] = double(s.e.ObjectCount());
}

BENCHMARK(BM_SteadyFrame)
    ->Name("SteadyFrame")
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChurnFrame)
    ->Name("ChurnFrame")
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
