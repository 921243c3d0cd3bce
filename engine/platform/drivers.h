// The two ways to drive the engine's frames: headless (no window, no audio device, a fixed frame
// delta of 1/60 s) for tests, benchmarks and the command line; and a portrait SDL window at the
// target frame rate for people.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/module.h"
#include "engine/core/event.h"

namespace engine {

class Engine;

constexpr float kHeadlessFrameDelta = 1.0f / 60.0f;

// The real seconds handed to a frame, chosen by the run rather than measured (a replay gives every
// frame the time it had when recorded): frame counts from 0 at the first frame of the run; measured
// is what the driver would give it (the fixed 1/60 s headless, the clock's time in a window).
using FrameDeltaFn = std::function<float(int frame, float measured)>;

// Runs up to `frames` frames (or until `until` answers true after a frame, or Quit is requested).
// Returns the number of frames run.
int RunHeadless(Engine& engine, int frames, const std::function<bool()>& until = nullptr,
                const FrameDeltaFn& delta = nullptr);

// Modules that want the window's raw events (input, UI) implement this.
class SdlEventSink {
  public:
    virtual ~SdlEventSink() = default;
    virtual void OnSdlEvent(const SDL_Event& event) = 0;
};

class Window {
  public:
    // Opens a portrait 9:16 window sized to fit the screen. Throws std::runtime_error with SDL's
    // reason when there is no display.
    static std::unique_ptr<Window> Open(const std::string& title);
    ~Window();
    SDL_Window* Sdl() const { return window_; }
    int Width() const;
    int Height() const;

  private:
    explicit Window(SDL_Window* w) : window_(w) {}
    SDL_Window* window_;
};

// The application's life as the operating system tells it (phones above all), as engine events for
// the game and the app. Hosts add it; the event pump raises its events on the main thread, between
// frames.
class AppLifecycle : public Module {
  public:
    // The system is short of memory: let go of whatever can be made again (textures, text, clips).
    Event<> LowMemory;
    // The app is about to go to the background, where the system may end it without a word.
    Event<> WillEnterBackground;
    // The system is ending the app. The engine is asked to quit once the listeners are done.
    Event<> Terminating;
};

// Hands one SDL event on: SDL_QUIT asks the engine to quit; SDL_APP_LOWMEMORY,
// SDL_APP_WILLENTERBACKGROUND and SDL_APP_TERMINATING are raised on the engine's AppLifecycle
// module (when it has one); every SdlEventSink module sees every event.
void DispatchSdlEvent(Engine& engine, const SDL_Event& event);
// Dispatches every pending SDL event; returns how many there were. The window's driver does this
// before each frame; headless runs read no events.
int PumpSdlEvents(Engine& engine);

// The folder that holds the running program, without a trailing separator; empty when the platform
// cannot tell.
std::string ProgramDirectory();

// True when a display can be opened (SDL's video subsystem starts with a real driver).
bool DisplayAvailable();

// Runs frames until the window closes or Quit is requested. Frames are paced to the engine's target
// frame rate; while the window is hidden, minimised or unfocused the game is paused (no frames run
// and the paused span is not counted as time).
// With delta, each frame is given the time it names instead of the clock's (frames are still paced
// to the target frame rate).
void RunWindowed(Engine& engine, Window& window, const FrameDeltaFn& delta = nullptr);

#ifdef __EMSCRIPTEN__
// The browser's driver: one engine frame per requestAnimationFrame, with the events pumped before
// each. It returns at once, leaving the page to call the frames; the engine (and whatever it uses)
// must live on, and afterFrame runs after each frame. While the page is hidden or minimised the game
// is paused (no frames run and the hidden span is not counted as time); an unfocused but visible page
// plays on. Quit ends the frames, then onQuit runs.
void RunInBrowser(Engine& engine, std::function<void()> afterFrame, std::function<void()> onQuit);
#endif

}  // namespace engine
