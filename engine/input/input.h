// Pointer and back-key input. One pointer (id 0) is fed by the mouse's primary button, by the first
// finger on a touch screen and by scripts; the back key is Escape on desktops and the device's back
// button on Android.
//
// Events arriving between frames are latched at the start of the next frame (BeginFrame): a press and
// a release inside one frame both report, and PointerEvents() keeps their order for the UI.
// Positions are screen pixels with y pointing down, (0, 0) at the top-left corner.
//
//   auto& input = engine.AddModule<engine::Input>();
//   input.SetScreenSize(1080, 1920);
//   if (input.Pointer().pressed) Pick(input.Pointer().position);
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/input/input_script.h"
#include "engine/platform/drivers.h"

namespace engine {

// One change of the pointer within a frame, in arrival order.
struct PointerEvent {
    enum class Type { Press, Move, Release };
    Type type = Type::Move;
    Vec2 position{};
    PointerSource source = PointerSource::None;
};

struct PointerState {
    bool held = false;
    bool pressed = false;   // went down during this frame
    bool released = false;  // went up during this frame
    // Over the screen: a finger or script press is down, or a mouse is inside the window.
    bool present = false;
    Vec2 position{};
    PointerSource source = PointerSource::None;  // the device that last moved it
};

using WorldToScreenFn = std::function<Vec2(Vec2 world)>;

class Input : public Module, public SdlEventSink {
  public:
    // Size of the drawable in pixels; touch positions arrive normalised and are scaled by it.
    void SetScreenSize(int width, int height);
    // Size of the window in the units of mouse events, when they differ from pixels (high-DPI
    // desktops). Until set, mouse positions are taken as pixels.
    void SetWindowSize(int width, int height);
    Vec2 ScreenSize() const { return screen_; }
    bool HasScreenSize() const { return hasScreen_; }

    // Pointer 0 as latched for this frame; any other id reads as an idle pointer.
    const PointerState& Pointer(int pointerId = 0) const;
    const std::vector<PointerEvent>& PointerEvents() const { return frameEvents_; }
    bool BackPressed() const { return back_; }

    // Raw feeding (the window's events, tests). Each lands at the next latch.
    void OnSdlEvent(const SDL_Event& event) override;
    void QueuePress(Vec2 screen, PointerSource source = PointerSource::Script);
    void QueueMove(Vec2 screen, PointerSource source = PointerSource::Script);
    void QueueRelease(Vec2 screen, PointerSource source = PointerSource::Script);
    void QueueBack();

    // Scripted input: replaces any script playing. Its frame 0 is the next frame latched.
    void Play(InputScript script);
    void StopScript();
    bool ScriptPlaying() const { return scriptNext_ < script_.events.size(); }
    // Recording: from the next latch on, every event the pointer and back key are given (by a device
    // or a script) is kept, as applied, in the order applied, as a script whose frame 0 is that latch.
    // Played back from a frame 0 at the same point, it gives the same pointer, the same events and
    // the same back key in every frame, whatever the devices do.
    void StartRecording();
    bool Recording() const { return recording_; }
    // Ends the recording and hands it over.
    InputScript TakeRecording();
    // While set, the window's events are dropped (a replay plays on without the mouse or fingers).
    void SetDevicesIgnored(bool ignored) { devicesIgnored_ = ignored; }

    // Converts world-space script events (for example the main camera's WorldToScreen).
    void SetWorldToScreen(WorldToScreenFn fn) { worldToScreen_ = std::move(fn); }

    void BeginFrame(Engine& engine) override;
    // Latches the input of one frame; further calls for the same frame do nothing, so a module that
    // reads input in its own BeginFrame may call it whatever the module order.
    void Latch(int frame);

  private:
    enum class RawType { Press, Move, Release, Leave, Cancel, Back };
    struct Raw {
        RawType type;
        Vec2 position;
        PointerSource source;
    };
    void Queue(RawType type, Vec2 position, PointerSource source) {
        queue_.push_back({type, position, source});
    }
    void Apply(const Raw& raw);
    void Record(const Raw& raw);
    void QueueScriptEvents();
    Vec2 FromWindow(float x, float y) const;

    Vec2 screen_{1080.0f, 1920.0f};
    Vec2 window_{0.0f, 0.0f};
    bool hasScreen_ = false;

    std::vector<Raw> queue_;
    std::vector<Raw> applying_;  // the queue being applied by Latch
    std::vector<PointerEvent> frameEvents_;
    PointerState pointer_;
    PointerSource holder_ = PointerSource::None;
    bool mouseInside_ = false;
    bool back_ = false;
    std::optional<int> latchedFrame_;
    std::optional<SDL_FingerID> finger_;  // the one finger that drives pointer 0

    InputScript script_;
    size_t scriptNext_ = 0;
    int scriptFrame_ = 0;
    WorldToScreenFn worldToScreen_;

    bool recording_ = false;
    bool devicesIgnored_ = false;
    int recordFrame_ = -1;  // latches since the recording started, less one
    InputScript recorded_;
};

}  // namespace engine
