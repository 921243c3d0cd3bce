// The two ways to drive the engine's frames: headless (no window, no audio device, a fixed frame
// delta of 1/60 s) for tests, benchmarks and the command line; and a portrait SDL window at the
// target frame rate for people.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

constexpr float kHeadlessFrameDelta = 1.0f / 60.0f;

// Runs up to `frames` frames (or until `until` answers true after a frame, or Quit is requested).
// Returns the number of frames run.
int RunHeadless(Engine& engine, int frames, const std::function<bool()>& until = nullptr);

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

// True when a display can be opened (SDL's video subsystem starts with a real driver).
bool DisplayAvailable();

// Runs frames until the window closes or Quit is requested. Frames are paced to the engine's target
// frame rate; while the window is hidden, minimised or unfocused the game is paused (no frames run
// and the paused span is not counted as time).
void RunWindowed(Engine& engine, Window& window);

}  // namespace engine
