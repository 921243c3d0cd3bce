#include "engine/platform/drivers.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/core/engine.h"

namespace engine {

namespace {

struct BrowserLoop {
    Engine* engine = nullptr;
    std::function<void()> afterFrame;
    std::function<void()> onQuit;
    bool hidden = false;
    double lastMs = 0.0;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    Engine& engine = *loop->engine;
    const bool wasHidden = loop->hidden;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_WINDOWEVENT) {
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    loop->hidden = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    loop->hidden = false;
                    break;
                default:
                    break;
            }
        }
        DispatchSdlEvent(engine, ev);
    }
    const double now = emscripten_get_now();
    // The browser runs no frames while the page is hidden, so the first one back would count the
    // whole hidden span: it counts one display refresh instead.
    if (wasHidden && !loop->hidden) loop->lastMs = now - 1000.0 / 60.0;
    if (!engine.QuitRequested() && !loop->hidden) {
        engine.Frame(float((now - loop->lastMs) / 1000.0));
        if (loop->afterFrame) loop->afterFrame();
    }
    loop->lastMs = now;
    if (engine.QuitRequested()) {
        emscripten_cancel_main_loop();
        std::function<void()> onQuit = std::move(loop->onQuit);
        delete loop;
        if (onQuit) onQuit();
    }
}

}  // namespace

void RunInBrowser(Engine& engine, std::function<void()> afterFrame, std::function<void()> onQuit) {
    auto* loop = new BrowserLoop{&engine, std::move(afterFrame), std::move(onQuit)};
    // The first frame then counts one display refresh, not the time the page took to load.
    loop->lastMs = emscripten_get_now() - 1000.0 / 60.0;
    // 0 frames per second: the browser's requestAnimationFrame paces the frames.
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, 0);
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
