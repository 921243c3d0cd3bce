#include "engine/app_host/host.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/drivers.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/storage/kv_store.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

// Keeps the input's idea of the screen equal to what is drawn, so touches, the UI's layout and the
// camera agree after a resize or a rotation. It is the first module, so it runs before input latches.
class ScreenSync : public Module {
  public:
    void Bind(Renderer* renderer, Input* input, SDL_Window* window) {
        renderer_ = renderer;
        input_ = input;
        window_ = window;
        Sync();
    }

    void BeginFrame(Engine&) override { Sync(); }

  private:
    void Sync() {
        if (!renderer_ || !input_) return;
        if (!window_) {
            input_->SetScreenSize(renderer_->Width(), renderer_->Height());
            return;
        }
        int w = 0, h = 0;
        // A minimised window may report nothing; the last size stands then.
        if (SDL_GetRendererOutputSize(renderer_->Sdl(), &w, &h) == 0 && w > 0 && h > 0)
            input_->SetScreenSize(w, h);
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0) input_->SetWindowSize(w, h);
    }

    Renderer* renderer_ = nullptr;
    Input* input_ = nullptr;
    SDL_Window* window_ = nullptr;
};

// In a window: asks for the screenshot so that the named frame is the one written, and closes the
// window after that frame when the plan says so. Added after the renderer, so it sees each frame
// once the renderer has presented it.
class FrameWatch : public Module {
  public:
    FrameWatch(Renderer& renderer, const RunPlan& plan) : renderer_(renderer), plan_(plan) {}

    // Before the first frame: a screenshot of frame 1 must be asked for now.
    void Arm() {
        start_ = renderer_.FrameCount();
        Check(0);
    }
    void Render(Engine& engine) override {
        int frame = renderer_.FrameCount() - start_;
        Check(frame);
        if (plan_.StopAfterFrames && frame >= plan_.Frames) engine.Quit();
    }
    bool Queued() const { return queued_; }

  private:
    void Check(int frame) {
        // A window's capture is taken from the next frame, right before it is presented.
        if (!plan_.ScreenshotPath.empty() && !queued_ && frame == plan_.Frames - 1) {
            renderer_.SavePng(plan_.ScreenshotPath);
            queued_ = true;
        }
    }

    Renderer& renderer_;
    RunPlan plan_;
    int start_ = 0;
    bool queued_ = false;
};

// Everything committed is already durable (each Set is its own synchronous commit); the flush is for
// what SQLite may still hold, at the moments the system may end the app without another word.
void FlushStoreFor(KvStore* store, const char* when) {
    if (!store) return;
    try {
        store->Flush();
        log::InfoF("app", "{}: the store at {} is flushed", when, store->Path());
    } catch (const KvStoreError& e) {
        log::ErrorF("app", "{}: {}", when, e.what());
    }
}

void WireLifeEvents(AppLifecycle& life, Renderer& renderer, Audio* audio, KvStore* store) {
    life.LowMemory.Subscribe([&renderer, audio, store] {
        const size_t textures = renderer.Sprites().TextureCount();
        const size_t runs = renderer.Text().RunCount();
        renderer.DropCaches();
        if (audio) audio->UnloadClips();
        log::InfoF("app", "low memory: dropped {} texture(s) and {} text run(s)", textures, runs);
        FlushStoreFor(store, "low memory");
    });
    life.WillEnterBackground.Subscribe([store] { FlushStoreFor(store, "going to the background"); });
    life.Terminating.Subscribe([store] { FlushStoreFor(store, "terminating"); });
}

// Adds everything but the renderer, which the caller made for its kind of run.
HostModules AddModules(Engine& engine, ScreenSync& sync, Renderer& renderer, SDL_Window* window,
                       const HostSettings& settings, bool withAudio) {
    HostModules host;
    host.Renderer = &renderer;
    if (!settings.AssetsRoot.empty()) {
        renderer.SetAssetsRoot(settings.AssetsRoot);
        renderer.Text().SetFontPath(FindFont(settings.AssetsRoot));
    }
    host.Input = &engine.AddModule<Input>();
    host.Events = &engine.AddModule<ui::EventSystem>(engine);
    host.Physics = &engine.AddModule<Physics>();
    if (withAudio) {
        AudioSettings audio = settings.Audio;
        audio.openDevice = window != nullptr;
        if (audio.clipDirectory.empty() && !settings.AssetsRoot.empty())
            audio.clipDirectory = settings.AssetsRoot + "/audio";
        host.Audio = &engine.AddModule<Audio>(audio);
    }
    host.Haptics = &engine.AddModule<Haptics>();
    host.Lifecycle = &engine.AddModule<AppLifecycle>();
    WireLifeEvents(*host.Lifecycle, renderer, host.Audio, settings.Store);
    // Script events in world space land where the main camera of the moment shows that point.
    host.Input->SetWorldToScreen([&engine](Vec2 world) {
        const Camera* cam = Camera::Main(engine);
        return cam ? cam->WorldToScreenPoint(world) : world;
    });
    host.UiPass = ui::AddUiPass(renderer, engine, settings.Ui);
    sync.Bind(&renderer, host.Input, window);
    return host;
}

}  // namespace

HostModules AddHeadlessHost(Engine& engine, const HostSettings& settings) {
    auto& sync = engine.AddModule<ScreenSync>();
    auto& renderer = engine.AddModule<Renderer>(settings.Width, settings.Height);
    return AddModules(engine, sync, renderer, nullptr, settings, settings.WithAudio);
}

HostModules AddWindowHost(Engine& engine, Window& window, const HostSettings& settings) {
    auto& sync = engine.AddModule<ScreenSync>();
    auto& renderer = engine.AddModule<Renderer>(window);
    return AddModules(engine, sync, renderer, window.Sdl(), settings, true);
}

RunResult RunHeadlessHost(Engine& engine, HostModules& host, RunPlan plan) {
    if (plan.Script) host.Input->Play(std::move(*plan.Script));
    RunResult result;
    // Only the frame of the screenshot is drawn: software drawing would cost far more than the game.
    // A host may have no renderer at all (a simulation that nobody looks at).
    engine::Renderer* renderer = host.Renderer;
    const bool drawing = renderer && renderer->Drawing();
    if (renderer) renderer->SetDrawing(false);
    const FrameDeltaFn& delta = plan.FrameDelta;
    if (plan.ScreenshotPath.empty() || !renderer) {
        result.FramesRun = RunHeadless(engine, plan.Frames, nullptr, delta);
    } else {
        result.FramesRun = RunHeadless(engine, plan.Frames - 1, nullptr, delta);
        renderer->SetDrawing(true);
        if (result.FramesRun == plan.Frames - 1) {
            const int before = result.FramesRun;
            result.FramesRun += RunHeadless(engine, 1, nullptr,
                                            delta ? FrameDeltaFn([&delta, before](int, float measured) {
                                                return delta(before, measured);
                                            })
                                                  : FrameDeltaFn());
        } else {
            renderer->Render(engine);  // the run ended early: draw where it stands
        }
    }
    if (renderer) renderer->SetDrawing(drawing);
    if (!plan.ScreenshotPath.empty() && renderer) {
        result.ScreenshotWritten = renderer->SavePng(plan.ScreenshotPath);
        if (result.ScreenshotWritten)
            log::InfoF("app", "wrote frame {} to {}", result.FramesRun, plan.ScreenshotPath);
    }
    return result;
}

RunResult RunWindowHost(Engine& engine, Window& window, HostModules& host, RunPlan plan) {
    if (plan.Script) host.Input->Play(std::move(*plan.Script));
    plan.Script.reset();
    auto& watch = engine.AddModule<FrameWatch>(*host.Renderer, plan);
    watch.Arm();
    int before = host.Renderer->FrameCount();
    RunWindowed(engine, window, plan.FrameDelta);
    RunResult result;
    result.FramesRun = host.Renderer->FrameCount() - before;
    if (!plan.ScreenshotPath.empty() && watch.Queued() && result.FramesRun >= plan.Frames) {
        std::error_code ec;
        result.ScreenshotWritten = std::filesystem::exists(plan.ScreenshotPath, ec);
    }
    return result;
}

}  // namespace engine
