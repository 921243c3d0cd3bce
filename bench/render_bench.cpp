// One offscreen frame at 540 x 960 with about sixty SVG circle sprites of several colours, a few
// of them turned, and a rich-text label: the cost of drawing a full board in software.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/render.h"
#include "game/reading/data_root.h"

namespace {

constexpr int kCells = 60;

std::unique_ptr<engine::Engine> BuildScene() {
    auto eng = std::make_unique<engine::Engine>();
    eng->AddModule<engine::Renderer>(540, 960).SetAssetsRoot(game::DefaultAssetsDirectory());
    auto& cam = eng->CreateObject("Main Camera").AddComponent<engine::Camera>();
    cam.OrthographicSize = 8.0f;  // 60 px per world unit
    engine::random::InitState(1);
    const char* files[] = {"test/circle_red.svg", "test/circle_green.svg", "test/circle_blue.svg"};
    const engine::Color tints[] = {engine::Color::Hex(0xFF6FA8), engine::Color::Hex(0xFFC83D)};
    for (int i = 0; i < kCells; ++i) {
        auto& o = eng->CreateObject("cell");
        o.SetPosition({-3.8f + float(i % 8) * 1.08f, -7.2f + float(i / 8) * 1.02f});
        if (i % 5 == 0) o.SetRotation(engine::random::Range(0.0f, 360.0f));
        auto& sr = o.AddComponent<engine::SpriteRenderer>();
        int kind = i % 5;
        if (kind < 3) {
            sr.Sprite = files[kind];
        } else {
            sr.Sprite = "test/circle_white.svg";
            sr.Color = tints[kind - 3];
        }
        sr.SortingOrder = i % 3;
    }
    auto& label = eng->CreateObject("label");
    label.SetPosition({0, 6.5f});
    auto& text = label.AddComponent<engine::TextRenderer>();
    text.Text = "STAGE 3  <color=#FFC83D>x42</color>\n<size=0.35>Chain five for a bomb</size>";
    text.FontSize = 0.6f;
    text.SortingOrder = 10;
    return eng;
}

void BM_RenderFrame(benchmark::State& state) {
    auto eng = BuildScene();
    eng->Frame(1.0f / 60.0f);  // rasterise sprites and text once
    for (auto _ : state) eng->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The first frame of a scene, when every sprite size and text run is rasterised.
void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = BuildScene();
        state.ResumeTiming();
        eng->Frame(1.0f / 60.0f);
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
