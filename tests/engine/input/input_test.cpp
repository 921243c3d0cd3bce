/*
 * Feeds hand-made pointer, key and window events to the input module and checks the state it shows
 * after a frame. Events enter either through the Queue calls, already in screen coordinates, or
 * through OnSdlEvent as SDL events, and the tests read them back once Frame has run. Pointer(0)
 * then sums up the frame, while PointerEvents lists what happened in it, in order. Each test gets
 * a fresh fixture with its own engine, so no held finger or button carries over to the next.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using engine::Engine;
using engine::Input;
using engine::PointerEvent;
using engine::PointerSource;
using engine::Vec2;

namespace {

constexpr float kInputFrame = 1.0f / 60.0f;

struct InputFixture : ::testing::Test {
    Engine e;
    // Must stay below the engine: members are initialised in declaration order, and AddModule
    // needs an engine that is already constructed.
    Input& input = e.AddModule<Input>();
    InputFixture() { input.SetScreenSize(540, 960); }
    const engine::PointerState& P() const { return input.Pointer(0); }
};

// x and y are fractions of the screen, as SDL reports touches, not pixels. Passing
// SDL_MOUSE_TOUCHID as the touch device marks a touch that SDL made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = touch;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

// x and y are in window units, which equal screen pixels until SetWindowSize sets another ratio.
// Passing SDL_TOUCH_MOUSEID as which marks an event that SDL derived from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.which = which;
    ev.button.button = button;
    ev.button.x = x;
    ev.button.y = y;
    return ev;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.which = which;
    ev.motion.x = x;
    ev.motion.y = y;
    return ev;
}

// A repeat other than zero marks a key-down that the system generates while the key stays down.
SDL_Event Key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = sym;
    ev.key.repeat = repeat;
    return ev;
}

SDL_Event Window(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
}

TEST_F(InputFixture, PressAndReleaseInOneFrameBothReportAndKeepTheirOrder) {
    input.QueuePress({10, 20});
    input.QueueMove({30, 40});
    input.QueueRelease({50, 60});
    e.Frame(kInputFrame);
    // The two flags record what happened during the frame, while held is the state at its end, so
    // a whole click inside one frame sets both and leaves held false. The position is that of the
    // last event.
    EXPECT_TRUE(P().pressed);
    EXPECT_TRUE(P().released);
    EXPECT_FALSE(P().held);
    EXPECT_EQ(P().position, (Vec2{50, 60}));
    ASSERT_EQ(input.PointerEvents().size(), 3u);
    EXPECT_EQ(input.PointerEvents()[0].type, PointerEvent::Type::Press);
    EXPECT_EQ(input.PointerEvents()[1].type, PointerEvent::Type::Move);
    EXPECT_EQ(input.PointerEvents()[2].type, PointerEvent::Type::Release);
    e.Frame(kInputFrame);
    EXPECT_FALSE(P().pressed);
    EXPECT_FALSE(P().released);
    EXPECT_TRUE(input.PointerEvents().empty());
}

TEST_F(InputFixture, PressedAndReleasedLastOneFrameWhileHeldSpansTheFramesBetween) {
    input.QueuePress({1, 1});
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().pressed && P().held);
    // Nothing is queued for this frame, so the one-frame flag clears while held stays until a
    // release arrives.
    e.Frame(kInputFrame);
    EXPECT_FALSE(P().pressed);
    EXPECT_TRUE(P().held);
    input.QueueRelease({1, 1});
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().released);
    EXPECT_FALSE(P().held);
}

TEST_F(InputFixture, LatchingTwiceInOneFrameKeepsTheFrame) {
    input.QueuePress({1, 1});
    e.Frame(kInputFrame);
    // The frame count is the one just run. Were it taken for a new frame, the press would be
    // cleared and the event list emptied before other readers saw them.
    input.Latch(e.GetTime().frameCount);  // a module that latches again in the same frame
    EXPECT_TRUE(P().pressed);
    EXPECT_EQ(input.PointerEvents().size(), 1u);
}

TEST_F(InputFixture, TouchPositionsAreScaledByTheScreenSize) {
    input.OnSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().pressed);
    EXPECT_EQ(P().source, PointerSource::Touch);
    // 0.5 * 540 = 270 across and 0.25 * 960 = 240 down.
    EXPECT_FLOAT_EQ(P().position.x, 270.0f);
    EXPECT_FLOAT_EQ(P().position.y, 240.0f);
    input.OnSdlEvent(Finger(SDL_FINGERMOTION, 7, 1.0f, 1.0f));
    e.Frame(kInputFrame);
    // A fraction of 1 maps to the full size, so a position can equal the width or height and is
    // not capped one pixel below.
    EXPECT_EQ(P().position, (Vec2{540, 960}));
    input.OnSdlEvent(Finger(SDL_FINGERUP, 7, 1.0f, 1.0f));
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().released);
    EXPECT_FALSE(P().present);  // no finger, no pointer
}

TEST_F(InputFixture, OnlyTheFirstFingerDrivesThePointer) {
    input.OnSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    // The second finger goes down, moves and lifts while the first is still down. Its release must
    // not end the first one's hold, and none of its three events may reach the list, which keeps
    // the single press at 0.1 * 540 = 54.
    input.OnSdlEvent(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    input.OnSdlEvent(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
    input.OnSdlEvent(Finger(SDL_FINGERUP, 2, 0.8f, 0.8f));
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().held);
    EXPECT_FLOAT_EQ(P().position.x, 54.0f);
    EXPECT_EQ(input.PointerEvents().size(), 1u);
    input.OnSdlEvent(Finger(SDL_FINGERUP, 1, 0.2f, 0.2f));
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().released);
    // With the first finger gone a new one takes over.
    input.OnSdlEvent(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f));
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().pressed);
}

TEST_F(InputFixture, MouseEventsMadeUpFromTouchesAreNotCountedTwice) {
    input.OnSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    input.OnSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.OnSdlEvent(MouseMotion(300, 500, SDL_TOUCH_MOUSEID));
    input.OnSdlEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    input.OnSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // ... nor touches made up from the mouse.
    input.OnSdlEvent(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    e.Frame(kInputFrame);
    // Of the six events fed in, the real finger's press and release count. The three mouse events
    // and the last touch carry the ids of made-up input and are dropped.
    ASSERT_EQ(input.PointerEvents().size(), 2u);
    EXPECT_EQ(input.PointerEvents()[0].source, PointerSource::Touch);
    EXPECT_EQ(input.PointerEvents()[1].type, PointerEvent::Type::Release);
    EXPECT_FALSE(P().held);
}

TEST_F(InputFixture, MouseUsesThePrimaryButtonAndHoversWhileInTheWindow) {
    input.OnSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    // Motion alone makes the mouse pointer present and moves it, without any button. The
    // right-button press before it leaves no trace in pressed.
    input.OnSdlEvent(MouseMotion(100, 200));
    e.Frame(kInputFrame);
    EXPECT_FALSE(P().pressed);
    EXPECT_TRUE(P().present);
    EXPECT_EQ(P().position, (Vec2{100, 200}));
    input.OnSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    input.OnSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().pressed && P().released);
    EXPECT_TRUE(P().present);  // the mouse stays over the screen after a click
    // For the mouse, leaving the window ends its presence; for a finger, the release does.
    input.OnSdlEvent(Window(SDL_WINDOWEVENT_LEAVE));
    e.Frame(kInputFrame);
    EXPECT_FALSE(P().present);
}

TEST_F(InputFixture, MousePositionsFollowTheWindowToPixelRatio) {
    input.SetWindowSize(270, 480);  // a high-DPI window: two pixels per window unit
    input.OnSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    e.Frame(kInputFrame);
    // The ratio is 540 / 270 = 2 across and 960 / 480 = 2 down, so (100, 50) in the window becomes
    // (200, 100) on the screen.
    EXPECT_EQ(P().position, (Vec2{200, 100}));
}

TEST_F(InputFixture, ADeviceCannotTakeThePointerFromAnother) {
    input.OnSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // A full mouse click arrives while the finger holds the pointer. Neither its position nor its
    // release may get through, so the pointer stays held at (270, 480), half of each screen side.
    input.OnSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
    input.OnSdlEvent(MouseMotion(2, 2));
    input.OnSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 2, 2));
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().held);
    EXPECT_EQ(P().position, (Vec2{270, 480}));
}

TEST_F(InputFixture, LosingFocusLetsGoOfAHeldPointer) {
    input.OnSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    e.Frame(kInputFrame);
    // The finger is not lifted in this test: the module ends the hold by itself. Otherwise the
    // pointer would stay tied to finger 1, and finger 4 below could not press.
    input.OnSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().released);
    EXPECT_FALSE(P().held);
    // The finger's own late release no longer matters; a new finger works.
    input.OnSdlEvent(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    e.Frame(kInputFrame);
    EXPECT_TRUE(P().pressed);
}

TEST_F(InputFixture, BackKeyIsEscapeOrTheDeviceBackButtonOncePerPress) {
    struct Case {
        SDL_Keycode key;
        Uint8 repeat;
        bool back;
    };
    // The third case has the right key but is an auto-repeat, so a key kept down does not go back
    // again and again.
    for (Case c : {Case{SDLK_ESCAPE, 0, true}, Case{SDLK_AC_BACK, 0, true}, Case{SDLK_ESCAPE, 1, false},
                   Case{SDLK_SPACE, 0, false}}) {
        input.OnSdlEvent(Key(c.key, c.repeat));
        e.Frame(kInputFrame);
        EXPECT_EQ(input.BackPressed(), c.back) << "key " << c.key << " repeat " << int(c.repeat);
        // An empty frame clears the flag, which also lets the next case start from false on the
        // shared input.
        e.Frame(kInputFrame);
        EXPECT_FALSE(input.BackPressed());
    }
}

TEST_F(InputFixture, OtherPointerIdsReadAsIdle) {
    input.QueuePress({1, 1});
    e.Frame(kInputFrame);
    // Pointer 0 is pressed at this moment, so its state must not leak into another id. Asking for
    // an id without a pointer gives an idle state instead of failing.
    EXPECT_FALSE(input.Pointer(1).held);
    EXPECT_FALSE(input.Pointer(1).pressed);
}

TEST_F(InputFixture, NonPositiveScreenSizeIsRefused) {
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level l, std::string_view, std::string_view m) {
        if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    // One bad side is enough to refuse the whole size; the earlier 540 by 960 stays and a single
    // error is logged.
    input.SetScreenSize(0, 100);
    // The listener holds a reference to the local vector, so it has to go before the test returns,
    // or later log messages would write into a destroyed object.
    engine::log::RemoveListener(id);
    EXPECT_EQ(input.ScreenSize(), (Vec2{540, 960}));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
