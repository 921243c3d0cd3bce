/*
 * Turns SDL events, direct calls and scripts into the state of one pointer and a list of events
 * for the frame. All sources go through Queue, and nothing changes until Latch, which clears the
 * per-frame flags, adds the script events now due and applies the queue in order. The pressed and
 * released flags, back_ and frameEvents_ therefore last one frame, while held, the position and
 * holder_ carry over. A recording is taken from the same queue and has the form of a script, so
 * Play can repeat it.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::ErrorF("input", "ignored a screen size of {} x {}: both sides must be positive", width, height);
        return;
    }
    screen_ = {float(width), float(height)};
    hasScreen_ = true;
}

// A size with a zero side is dropped without a log and the last good one stays, since FromWindow
// divides by it.
void Input::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    window_ = {float(width), float(height)};
}

// Other ids share one idle state, so the returned reference is valid for any id.
const PointerState& Input::Pointer(int pointerId) const {
    static const PointerState idle{};
    return pointerId == 0 ? pointer_ : idle;
}

// With a window 800 wide and a screen 1600 wide, x = 200 becomes 400. Until a window size is set,
// coordinates pass through unscaled.
Vec2 Input::FromWindow(float x, float y) const {
    if (window_.x <= 0.0f || window_.y <= 0.0f) return {x, y};
    return {x * screen_.x / window_.x, y * screen_.y / window_.y};
}

void Input::OnSdlEvent(const SDL_Event& ev) {
    if (devicesIgnored_) return;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL doubles every touch as a mouse click; the finger events already carry it.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            Queue(ev.type == SDL_MOUSEBUTTONDOWN ? RawType::Press : RawType::Release,
                  FromWindow(float(ev.button.x), float(ev.button.y)), PointerSource::Mouse);
            return;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            Queue(RawType::Move, FromWindow(float(ev.motion.x), float(ev.motion.y)), PointerSource::Mouse);
            return;
        case SDL_FINGERDOWN:
            // Touches that SDL makes up from the mouse are the mouse's own events again.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_) return;
            // Only one finger is followed. Others that touch down meanwhile are ignored until they
            // lift and touch again.
            finger_ = ev.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so 0.5 on a screen 1080 wide
            // is 540.
            Queue(RawType::Press, {ev.tfinger.x * screen_.x, ev.tfinger.y * screen_.y}, PointerSource::Touch);
            return;
        case SDL_FINGERMOTION:
            if (!finger_ || *finger_ != ev.tfinger.fingerId) return;
            Queue(RawType::Move, {ev.tfinger.x * screen_.x, ev.tfinger.y * screen_.y}, PointerSource::Touch);
            return;
        case SDL_FINGERUP:
            if (!finger_ || *finger_ != ev.tfinger.fingerId) return;
            finger_.reset();
            Queue(RawType::Release, {ev.tfinger.x * screen_.x, ev.tfinger.y * screen_.y},
                  PointerSource::Touch);
            return;
        case SDL_KEYDOWN:
            // Key repeats are left out, so holding the key gives a single Back.
            if (ev.key.repeat == 0 && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK))
                Queue(RawType::Back, {}, PointerSource::None);
            return;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_LEAVE:
                    Queue(RawType::Leave, {}, PointerSource::Mouse);
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The matching release may never reach us; a pointer left held would stay down.
                    finger_.reset();
                    Queue(RawType::Cancel, {}, PointerSource::None);
                    return;
                default:
                    return;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            finger_.reset();
            Queue(RawType::Cancel, {}, PointerSource::None);
            return;
        default:
            return;
    }
}

void Input::QueuePress(Vec2 screen, PointerSource source) {
    Queue(RawType::Press, screen, source);
}
void Input::QueueMove(Vec2 screen, PointerSource source) {
    Queue(RawType::Move, screen, source);
}
void Input::QueueRelease(Vec2 screen, PointerSource source) {
    Queue(RawType::Release, screen, source);
}
void Input::QueueBack() {
    Queue(RawType::Back, {}, PointerSource::None);
}

void Input::Play(InputScript script) {
    script_ = std::move(script);
    // QueueScriptEvents stops at the first event not yet due, so frames must ascend. The stable
    // sort keeps events of one frame in their written order, such as a press before its release.
    std::stable_sort(script_.events.begin(), script_.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    scriptNext_ = 0;
    scriptFrame_ = 0;
}

void Input::StopScript() {
    script_.events.clear();
    scriptNext_ = 0;
}

// Script frames count the Latch calls since Play, starting at 0, and not the engine's frame
// number.
void Input::QueueScriptEvents() {
    if (!ScriptPlaying()) return;
    while (scriptNext_ < script_.events.size() && script_.events[scriptNext_].frame <= scriptFrame_) {
        const ScriptEvent& e = script_.events[scriptNext_++];
        switch (e.type) {
            case ScriptEvent::Type::Back:
                Queue(RawType::Back, {}, PointerSource::None);
                continue;
            case ScriptEvent::Type::Leave:
                Queue(RawType::Leave, {}, e.source);
                continue;
            case ScriptEvent::Type::Cancel:
                Queue(RawType::Cancel, {}, e.source);
                continue;
            default:
                break;
        }
        // For example, (100, 50) from an 800 x 600 screen becomes (200, 100) on one of 1600 x
        // 1200.
        Vec2 p = e.position;
        // Pixels of another screen land on the same spot of this one.
        if (e.hasPosition && e.space == CoordSpace::Screen && e.screen.x > 0.0f && e.screen.y > 0.0f &&
            e.screen != screen_)
            p = {p.x * screen_.x / e.screen.x, p.y * screen_.y / e.screen.y};
        // The conversion runs when the event falls due, not in Play, so it uses whatever
        // conversion is set by then.
        if (e.hasPosition && e.space == CoordSpace::World) {
            if (!worldToScreen_) {
                log::ErrorF("input",
                            "skipped a script event of frame {}: it is in world space and no world-to-screen "
                            "conversion is set (Input::SetWorldToScreen)",
                            e.frame);
                continue;
            }
            p = worldToScreen_(p);
        }
        // NaN stands for "where the pointer is". It is resolved late so that moves earlier in the
        // same queue count.
        if (!e.hasPosition) p = {NAN, NAN};  // resolved to the pointer's position when applied
        RawType type = e.type == ScriptEvent::Type::Press  ? RawType::Press
                       : e.type == ScriptEvent::Type::Move ? RawType::Move
                                                           : RawType::Release;
        Queue(type, p, e.source);
    }
    ++scriptFrame_;
}

void Input::StartRecording() {
    recording_ = true;
    // Latch adds one before it records, so the first recorded frame is 0, matching the script's
    // own count.
    recordFrame_ = -1;
    recorded_.events.clear();
    // A battle's worth of touches, so the recording seldom grows in the middle of play.
    recorded_.events.reserve(4096);
}

InputScript Input::TakeRecording() {
    recording_ = false;
    InputScript out = std::move(recorded_);
    // A moved-from script has no guaranteed content, so it is reset explicitly.
    recorded_ = {};
    return out;
}

void Input::Record(const Raw& raw) {
    ScriptEvent e;
    e.frame = recordFrame_;
    e.source = raw.source;
    // The screen size goes with each event so that playback on another size can rescale the
    // position.
    e.screen = screen_;
    e.hasPosition = true;
    e.position = std::isnan(raw.position.x) ? pointer_.position : raw.position;
    switch (raw.type) {
        case RawType::Press:
            e.type = ScriptEvent::Type::Press;
            break;
        case RawType::Move:
            e.type = ScriptEvent::Type::Move;
            break;
        case RawType::Release:
            e.type = ScriptEvent::Type::Release;
            break;
        case RawType::Leave:
            e.type = ScriptEvent::Type::Leave;
            e.hasPosition = false;
            break;
        case RawType::Cancel:
            e.type = ScriptEvent::Type::Cancel;
            e.hasPosition = false;
            break;
        case RawType::Back:
            e.type = ScriptEvent::Type::Back;
            e.hasPosition = false;
            e.source = PointerSource::None;
            break;
    }
    if (!e.hasPosition) e.position = {};
    recorded_.events.push_back(e);
}

// Events that are refused return at once and leave the state as it was; the others break, so that
// present is worked out again at the end.
void Input::Apply(const Raw& raw) {
    Vec2 pos = std::isnan(raw.position.x) ? pointer_.position : raw.position;
    switch (raw.type) {
        case RawType::Press:
            if (pointer_.held) return;  // another device already holds pointer 0
            pointer_.held = true;
            // A press and a release in one frame leave both flags set and held false, so a quick
            // tap still shows.
            pointer_.pressed = true;
            pointer_.position = pos;
            pointer_.source = raw.source;
            // Until the hold ends, only this source can move or release the pointer.
            holder_ = raw.source;
            if (raw.source == PointerSource::Mouse) mouseInside_ = true;
            frameEvents_.push_back({PointerEvent::Type::Press, pos, raw.source});
            break;
        case RawType::Move:
            if (pointer_.held && raw.source != holder_) return;
            // An unchanged position makes no event, but a mouse coming back to the very spot it
            // left must still count as inside.
            if (pointer_.position == pos && pointer_.source == raw.source) {
                if (raw.source == PointerSource::Mouse) mouseInside_ = true;
                break;
            }
            pointer_.position = pos;
            pointer_.source = raw.source;
            if (raw.source == PointerSource::Mouse) mouseInside_ = true;
            frameEvents_.push_back({PointerEvent::Type::Move, pos, raw.source});
            break;
        case RawType::Release:
            // Drops a release that has no hold to end, such as one arriving after a Cancel.
            if (!pointer_.held || raw.source != holder_) return;
            pointer_.held = false;
            pointer_.released = true;
            pointer_.position = pos;
            frameEvents_.push_back({PointerEvent::Type::Release, pos, raw.source});
            break;
        // Leaving the window does not end a hold: a drag goes on, and present stays true until the
        // release.
        case RawType::Leave:
            mouseInside_ = false;
            break;
        // Ends a hold from any source at the last known position and reports it as a release, so
        // each press event still gets its counterpart.
        case RawType::Cancel:
            mouseInside_ = false;
            if (!pointer_.held) break;
            pointer_.held = false;
            pointer_.released = true;
            frameEvents_.push_back({PointerEvent::Type::Release, pointer_.position, holder_});
            break;
        case RawType::Back:
            back_ = true;
            break;
    }
    // A touch is present only while held; a mouse also while it hovers inside the window.
    pointer_.present = pointer_.held || (pointer_.source == PointerSource::Mouse && mouseInside_);
}

void Input::Latch(int frame) {
    // A second call in the same frame must do nothing, or it would wipe the flags just set and
    // advance the script twice.
    if (latchedFrame_ && *latchedFrame_ == frame) return;
    latchedFrame_ = frame;
    pointer_.pressed = false;
    pointer_.released = false;
    back_ = false;
    frameEvents_.clear();
    // Queued before the swap, so script events apply in this frame, after the device events
    // already waiting.
    QueueScriptEvents();
    // The two buffers trade places, so each keeps its memory from frame to frame.
    applying_.swap(queue_);
    queue_.clear();
    // Counts frames without events too, so the pauses between recorded events are kept.
    if (recording_) ++recordFrame_;
    for (const Raw& r : applying_) {
        // Recorded before Apply, so that a position left open resolves to the same place in both.
        if (recording_) Record(r);
        Apply(r);
    }
    applying_.clear();
}

void Input::BeginFrame(Engine& engine) {
    Latch(engine.GetTime().frameCount);
}

}  // namespace engine
