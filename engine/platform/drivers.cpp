/*
 * Runs the engine's frames on native platforms, either headless for a set number of frames or in a
 * window at a paced rate. SDL events pass through one dispatcher, which raises lifecycle events,
 * turns quit events into a quit request and then hands the event to the interested modules. Both
 * loops end once a quit is requested. The rest finds the program's directory, checks for a real
 * display and opens the window.
 */
#include "engine/platform/drivers.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Returns the number of frames run. No clock is read: the step is kHeadlessFrameDelta, or what
// delta returns for the zero-based frame number.
int RunHeadless(Engine& engine, int frames, const std::function<bool()>& until, const FrameDeltaFn& delta) {
    int run = 0;
    while (run < frames && !engine.QuitRequested()) {
        engine.Frame(delta ? delta(run, kHeadlessFrameDelta) : kHeadlessFrameDelta);
        ++run;
        // Asked after the frame is counted, so a condition met during the third frame returns 3.
        if (until && until()) break;
    }
    return run;
}

void DispatchSdlEvent(Engine& engine, const SDL_Event& event) {
    AppLifecycle* life = nullptr;
    switch (event.type) {
        case SDL_QUIT:
            engine.Quit();
            break;
        case SDL_APP_LOWMEMORY:
            // The lifecycle module is optional; without it the event still reaches the sinks
            // below.
            if ((life = engine.GetModule<AppLifecycle>())) life->LowMemory.Invoke();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if ((life = engine.GetModule<AppLifecycle>())) life->WillEnterBackground.Invoke();
            break;
        case SDL_APP_TERMINATING:
            if ((life = engine.GetModule<AppLifecycle>())) life->Terminating.Invoke();
            // Whatever the listeners did, no further frame may run: the process is going away.
            engine.Quit();
            break;
        default:
            break;
    }
    // Sinks also get the events handled above, quit included.
    for (SdlEventSink* sink : engine.ModulesOf<SdlEventSink>()) sink->OnSdlEvent(event);
}

int PumpSdlEvents(Engine& engine) {
    int count = 0;
    SDL_Event ev;
    // Empties the queue even when one of the events requests a quit.
    while (SDL_PollEvent(&ev)) {
        DispatchSdlEvent(engine, ev);
        ++count;
    }
    return count;
}

// SDL allocates the path, so it is copied and freed. Trailing separators are cut, \"/opt/game/\"
// becoming \"/opt/game\", but a lone \"/\" stays. The result is empty when SDL knows no path.
std::string ProgramDirectory() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir(base);
    SDL_free(base);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

bool DisplayAvailable() {
    // A video subsystem that is already running counts as a display, whatever its driver.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL's dummy and offscreen drivers start without a screen, so a successful start alone proves
    // nothing.
    bool real = driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
    // Undoes the start made here; on success video stays up, which Window::Open relies on.
    if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

std::unique_ptr<Window> Window::Open(const std::string& title) {
    if (!DisplayAvailable()) throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    SDL_Rect usable{0, 0, 1080, 1920};
    // The fallback size is used when SDL cannot tell the usable area.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
    // Portrait 9:16, as tall as the screen allows with a margin for the title bar.
    int h = std::max(320, int(usable.h * 0.92f));
    // A usable area of 1080 x 1920 gives a height of 1766 and a width of 993.
    int w = h * 9 / 16;
    // On a narrow screen the width decides instead: 720 x 1920 would first give 993 x 1766 and
    // ends as 720 x 1280.
    if (w > usable.w) {
        w = usable.w;
        h = w * 16 / 9;
    }
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    return std::unique_ptr<Window>(new Window(win));
}

Window::~Window() {
    if (window_) SDL_DestroyWindow(window_);
}

int Window::Width() const {
    int w = 0, h = 0;
    // Window units, which can be fewer than the drawable's pixels on a high-DPI display.
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void RunWindowed(Engine& engine, Window& window, const FrameDeltaFn& delta) {
    bool paused = false;
    int frame = 0;
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    while (!engine.QuitRequested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_APP_WILLENTERBACKGROUND) paused = true;
            if (ev.type == SDL_APP_DIDENTERFOREGROUND) paused = false;
            if (ev.type == SDL_WINDOWEVENT) {
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        paused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        paused = false;
                        break;
                    default:
                        break;
                }
            }
            // Runs while paused too, so modules still see the events that end the pause.
            DispatchSdlEvent(engine, ev);
        }
        // A quit found among the events ends the loop without another frame.
        if (engine.QuitRequested()) break;
        uint64_t now = SDL_GetPerformanceCounter();
        float dt = float(double(now - last) / double(freq));
        if (paused) {
            // Nobody can touch the game: let no timer run, and do not count the pause as time.
            SDL_Delay(50);
            // Read after the delay, so the first frame back does not count the pause.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        // A target rate of zero or less means 60.
        int fps = std::max(1, engine.GetTime().targetFrameRate > 0 ? engine.GetTime().targetFrameRate : 60);
        float target = 1.0f / float(fps);
        if (dt < target) {
            // At 60 frames per second the target is about 16.7 ms, so after 4 ms this sleeps 12
            // ms, the fraction being dropped. The time is then measured again because a sleep can
            // overrun.
            SDL_Delay(Uint32(std::max(0.0f, (target - dt) * 1000.0f)));
            now = SDL_GetPerformanceCounter();
            dt = float(double(now - last) / double(freq));
        }
        // Set before the frame runs, so the frame's own work counts toward the next delta.
        last = now;
        engine.Frame(delta ? delta(frame, dt) : dt);
        ++frame;
    }
    (void)window;
}

}  // namespace engine
