// The cost of the HUD's animated damage numbers, on the shipped number template, headless, with
// nothing else in the scene.
//   DamageNumbersHeld/<n>    n numbers kept on screen (game time stopped, their animators on real
//                            time), stepping every frame: shown over the length of their motion, so
//                            some are mid-motion and some hold its end
//   DamageNumbersFlowing/<n> about n numbers on screen as the battle shows them: each lives its
//                            0.8 s and new hits take numbers from the pool at the same pace
// Each reports the heap allocations per frame (this program counts every operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/damage_ui.h"
#include "game/ui/damage_ui_spanwer.h"
#include "game/ui/hud_animations.h"
#include "game/ui/hud_templates.h"

#include "bench/support/counting_allocator.h"

namespace {
auto& gAllocations = bench_support::allocationCalls;
}  // namespace

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine with one canvas and the HUD's number layer, as the battle HUD builds it.
struct NumberScene {
    engine::Engine e;
    game::DamageUISpanwer* spawner = nullptr;
    int hits = 0;

    NumberScene() {
        game::hud::RegisterHudTemplates(e);
        engine::ui::Canvas& canvas = engine::ui::CreateCanvas(e, "HudCanvas");
        engine::Object& layer = engine::ui::CreateUiObject(canvas.GetObject(), "DamageNumbers").GetObject();
        spawner = &layer.AddComponentWith<game::DamageUISpanwer>(
            [](game::DamageUISpanwer& s) { s.prefab = game::hud::kDamageNumberTemplate; });
        e.Frame(kFrame);
    }

    void Hit() {
        ++hits;
        spawner->OnDamage(1 + hits % 997, {float(hits % 900) + 90.0f, float(hits * 7 % 1500) + 200.0f});
    }
    // With game time stopped the numbers stay on screen, and animators on real time go on.
    void Hold() {
        e.GetTime().timeScale = 0.0f;
        for (engine::Object* c : spawner->GetObject().Children())
            if (auto* a = c->GetComponent<engine::Animator>()) a->UpdateMode = engine::AnimatorUpdateMode::UnscaledTime;
    }
    int Shown() const {
        int n = 0;
        for (engine::Object* c : spawner->GetObject().Children()) n += c->ActiveSelf();
        return n;
    }
};

void BM_DamageNumbersHeld(benchmark::State& state) {
    const int count = int(state.range(0));
    NumberScene s;
    // Shown over the length of their motion, so they stand at every point of it; then kept.
    const int frames = int(game::hud::kDamageNumberSeconds / kFrame);
    for (int f = 0; f < frames; ++f) {
        for (int i = f * count / frames; i < (f + 1) * count / frames; ++i) s.Hit();
        s.Hold();
        s.e.Frame(kFrame);
    }
    std::vector<engine::Animator*> animators;
    for (engine::Object* c : s.spawner->GetObject().Children())
        if (auto* a = c->GetComponent<engine::Animator>()) animators.push_back(a);
    // Each frame the ones shown longest ago start their motion again, so it stays spread out.
    size_t next = 0;
    auto step = [&](long long frame) {
        const size_t due = size_t((frame + 1) * static_cast<long long>(animators.size()) / frames);
        for (; next < due; ++next) animators[next % animators.size()]->Play(game::DamageUI::kPlayState, 0, 0.0f);
        s.e.Frame(kFrame);
    };
    long long frame = 0;
    for (int i = 0; i < frames; ++i) step(frame++);

    const long long before = gAllocations.load();
    for (auto _ : state) step(frame++);
    state.counters["allocs_per_frame"] =
        double(gAllocations.load() - before) / double(state.iterations());
    state.counters["numbers"] = double(s.Shown());
    state.counters["objects"] = double(s.e.ObjectCount());
}
BENCHMARK(BM_DamageNumbersHeld)->Name("DamageNumbersHeld")->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_DamageNumbersFlowing(benchmark::State& state) {
    const int count = int(state.range(0));
    NumberScene s;
    const int frames = int(game::hud::kDamageNumberSeconds / kFrame);
    int made = 0;
    long long frame = 0;
    // Hits at an even pace, so about count numbers are on screen at any time.
    auto step = [&] {
        ++frame;
        const long long due = frame * count / frames;
        for (; made < due; ++made) s.spawner->OnDamage(1 + made % 997, {float(made % 900) + 90.0f, 600.0f});
        s.e.Frame(kFrame);
    };
    for (int i = 0; i < frames * 3; ++i) step();  // the pool grows to its working size

    const long long before = gAllocations.load();
    for (auto _ : state) step();
    state.counters["allocs_per_frame"] =
        double(gAllocations.load() - before) / double(state.iterations());
    state.counters["numbers"] = double(s.Shown());
    state.counters["objects"] = double(s.e.ObjectCount());
}
BENCHMARK(BM_DamageNumbersFlowing)
    ->Name("DamageNumbersFlowing")
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
