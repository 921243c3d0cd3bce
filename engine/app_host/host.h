// The modules of a real run, wired together once for every scene: rendering with the UI above the
// world, input, the UI's event system, physics, audio and haptics.
//
//   headless  an offscreen renderer (540 x 960 unless told), input sized to it, audio mixed by the
//             clock (no device), frames at a fixed 1/60 s
//   window    a renderer on the window, input fed by the window's events (the driver hands them to
//             every SdlEventSink module), audio on a device
// In both, the application's life events (AppLifecycle) drop the drawing caches and the built clips
// on low memory and flush the store (when given) on low memory, going to the background and
// termination.
// In both, scripted pointer input may play, and world-space script events are placed through the
// main camera; the plan may also name the time of every frame (a replay of a recorded run).
//
//   engine::Engine engine;
//   engine::HostModules host = engine::AddHeadlessHost(engine);
//   engine.LoadScene("demo");
//   engine::RunHeadlessHost(engine, host, {.Frames = 240, .ScreenshotPath = "/tmp/demo.png"});
#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/input/input_script.h"
#include "engine/platform/drivers.h"
#include "engine/ui_render/ui_render.h"

namespace engine {

class Engine;
class Window;
class Renderer;
class Input;
class Physics;
class Audio;
class Haptics;
class KvStore;
class AppLifecycle;
namespace ui {
class EventSystem;
}

struct HostSettings {
    // The offscreen size of a headless run, in pixels.
    int Width = 540;
    int Height = 960;
    // Headless runs may leave audio out (a test that needs no music skips building it).
    bool WithAudio = true;
    // The device is opened in a window and never headless, whatever openDevice says here.
    AudioSettings Audio;
    ui::UiRenderSettings Ui;
    // The folder of the run's art: relative sprite paths, the sound definitions ("<root>/audio",
    // unless Audio.clipDirectory says otherwise) and the font (FindFont). Empty: sprite paths are
    // taken as given and the system's font is used.
    std::string AssetsRoot;
    // The store the life events make durable; null for none. It must outlive the engine.
    KvStore* Store = nullptr;
};

// What the host added; every pointer lives as long as the engine. Audio is null when left out.
struct HostModules {
    engine::Renderer* Renderer = nullptr;
    engine::Input* Input = nullptr;
    ui::EventSystem* Events = nullptr;
    engine::Physics* Physics = nullptr;
    engine::Audio* Audio = nullptr;
    engine::Haptics* Haptics = nullptr;
    engine::AppLifecycle* Lifecycle = nullptr;
    int UiPass = 0;  // the UI's overlay pass on the renderer
};

// Adds the modules of a headless run. Throws std::runtime_error when the offscreen target cannot be
// made or an AssetsRoot was given and no font is found (FindFont), and std::invalid_argument for a
// size that is not positive.
HostModules AddHeadlessHost(Engine& engine, const HostSettings& settings = {});
// Adds the modules of a run in the window. Throws std::runtime_error when SDL can make no renderer or
// an AssetsRoot was given and no font is found.
HostModules AddWindowHost(Engine& engine, Window& window, const HostSettings& settings = {});

struct RunPlan {
    // Headless: the frames to run. Window: the frame the screenshot shows, and with StopAfterFrames the
    // last frame before the window closes by itself.
    int Frames = 600;
    bool StopAfterFrames = false;  // window only; headless runs always stop
    std::string ScreenshotPath;    // empty: no screenshot; otherwise frame Frames (or the last one run)
    std::optional<InputScript> Script;
    // When set, the time each frame is given (see FrameDeltaFn); otherwise 1/60 s headless and the
    // clock's time in a window.
    FrameDeltaFn FrameDelta;
};

struct RunResult {
    int FramesRun = 0;
    bool ScreenshotWritten = false;
};

// Runs frames at 1/60 s each and then writes the screenshot (the last frame run).
RunResult RunHeadlessHost(Engine& engine, HostModules& host, RunPlan plan);
// Runs the window until it closes (or the plan's frames are done, when it says to stop). The
// screenshot is written from the frame it names, if the window lives that long.
RunResult RunWindowHost(Engine& engine, Window& window, HostModules& host, RunPlan plan);

}  // namespace engine
