// The lobby's recycling list.
//   LobbyListGlide/*   one whole headless engine frame (input, event system, the scroll view's
//                      inertia, the layout's visibility pass over every entry, views leaving and
//                      entering) of a vertical list of N entries gliding at a steady 3000 units/s,
//                      turning back at the ends; each item view is a picture and two labels
//   LobbyListRest/*    the same list at rest: the visibility pass alone
// Counters: allocs/frame counts heap allocations inside the timed frames (this program replaces the
// global operator new to count them; it should be 0 once the view pool has grown), views the item
// views built, shown the views in sight.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <numeric>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/drivers.h"
#include "engine/ui/ui.h"
#include "lib/ui/reusable_vertical_layout.h"

#include "bench/support/counting_allocator.h"

namespace {
auto& gLobbyBenchAllocations = bench_support::allocationCalls;
}  // namespace

namespace {

using namespace engine::ui;
using Nadir::Lib::UI::Common::ReusableVerticalLayout;

struct Entry {
    int stage = 0;
    int monsters = 0;
};

class BenchItemView : public engine::Component {
  public:
    engine::Weak<Label> number;
    engine::Weak<Label> count;
    int shown = -1;
};

class BenchStageList : public ReusableVerticalLayout<BenchItemView, Entry> {
  protected:
    void InitObj(BenchItemView& obj, const Entry& entry) override { obj.shown = entry.stage; }
    void ReleaseObj(BenchItemView& obj, const Entry&) override { obj.shown = -1; }
};

constexpr const char* kBenchItem = "BenchStageItem";

struct ListScene {
    engine::Engine e;
    engine::Input& input = e.AddModule<engine::Input>();
    EventSystem& events = e.AddModule<EventSystem>(e);
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    BenchStageList* list = nullptr;
    int built = 0;

    explicit ListScene(int entries) {
        input.SetScreenSize(1080, 1920);
        e.RegisterTemplate(kBenchItem, [this](engine::Object& root) {
            ++built;
            RectTransform::Require(root);
            root.AddComponent<Image>();
            BenchItemView& v = root.AddComponent<BenchItemView>();
            Label& number = CreateUiObject(root, "number").GetObject().AddComponent<Label>();
            Label& count = CreateUiObject(root, "count").GetObject().AddComponent<Label>();
            number.text = "01";
            count.text = "12";
            v.number = engine::WeakOf(&number);
            v.count = engine::WeakOf(&count);
        });
        Canvas& canvas = CreateCanvas(e, "Canvas");
        RectTransform& viewport = CreateUiObject(canvas.GetObject(), "viewport");
        viewport.anchorMin = viewport.anchorMax = viewport.pivot = {0.0f, 1.0f};
        viewport.sizeDelta = {1080, 1600};
        viewport.GetObject().AddComponent<Image>();
        viewport.GetObject().AddComponent<RectMask>();
        content = &CreateUiObject(viewport.GetObject(), "content");
        view = &viewport.GetObject().AddComponent<ScrollView>();
        view->content = engine::WeakOf(content);
        view->horizontal = false;
        view->decelerationRate = 1.0f;  // a steady glide: the velocity stays as set
        engine::Object& sample = e.Instantiate(kBenchItem, {}, 0.0f, &content->GetObject());
        sample.SetName("StageItem");
        list = &viewport.GetObject().AddComponentWith<BenchStageList>([&](BenchStageList& l) {
            l.SetRects(content, &viewport);
            l.SetPrefab(sample.GetComponent<BenchItemView>(), kBenchItem);
            l.SetItemSize({1000, 300});
            l.SetSpace(20);
        });
        std::vector<Entry> data(static_cast<size_t>(entries));
        for (int i = 0; i < entries; ++i) data[size_t(i)] = {i, 10 + i % 7};
        list->Init(data);
        built = 0;
    }

    float Y() const { return content->anchoredPosition.y; }
    // Keeps the glide going: back up from the end, down again from the top.
    void Steer(float speed) {
        const float end = list->CurSize().y - 1600.0f;
        if (Y() >= end - 100.0f)
            view->SetVelocity({0.0f, -speed});
        else if (Y() <= 100.0f)
            view->SetVelocity({0.0f, speed});
        else if (view->Velocity().y == 0.0f)
            view->SetVelocity({0.0f, speed});
    }
    void Frame() { e.Frame(engine::kHeadlessFrameDelta); }
};

void RunList(benchmark::State& state, float speed) {
    engine::log::SetEcho(false);
    ListScene scene(int(state.range(0)));
    // Warm up for twenty seconds of gliding, so the view pool and every buffer have grown to what
    // the glide needs.
    scene.content->anchoredPosition.y = 200.0f;
    for (int i = 0; i < 1200; ++i) {
        if (speed > 0.0f) scene.Steer(speed);
        scene.Frame();
    }
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        if (speed > 0.0f) scene.Steer(speed);
        const long long before = gLobbyBenchAllocations.load(std::memory_order_relaxed);
        scene.Frame();
        allocations += gLobbyBenchAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["views"] = scene.built;
    state.counters["shown"] = scene.list->ShowingCount();
}

void BM_LobbyListGlide(benchmark::State& state) {
    RunList(state, 3000.0f);
}
void BM_LobbyListRest(benchmark::State& state) {
    RunList(state, 0.0f);
}

}  // namespace

BENCHMARK(BM_LobbyListGlide)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyListRest)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
