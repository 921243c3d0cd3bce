/*
 * Tests scripted input and its recording. A ScriptPointer or a JSON text gives an InputScript
 * whose events carry frame numbers counted from Play; Input applies them as Engine::Frame runs,
 * and the tests read the pointer state afterwards. The recording tests go the other way: input is
 * recorded, written out as text, parsed again and played in a second engine, which must show the
 * same pointer. Faulty scripts are refused with a std::runtime_error whose text names the cause.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

using engine::CoordSpace;
using engine::Engine;
using engine::Input;
using engine::InputScript;
using engine::ScriptEvent;
using engine::ScriptPointer;
using engine::Vec2;

namespace {

constexpr float kScriptFrame = 1.0f / 60.0f;

struct Frame {
    bool pressed, held, released;
    Vec2 position;
};

// Entry i holds the state after the call's frame i, so when this is called right after Play the
// index equals the script's frame number. The fields are copied because the next frame changes
// them.
std::vector<Frame> RunFrames(Engine& e, Input& input, int frames) {
    std::vector<Frame> out;
    for (int i = 0; i < frames; ++i) {
        e.Frame(kScriptFrame);
        const auto& p = input.Pointer();
        out.push_back({p.pressed, p.held, p.released, p.position});
    }
    return out;
}

TEST(InputScript, PlaysEachEventAtItsFrameCountedFromPlay) {
    Engine e;
    Input& input = e.AddModule<Input>();
    e.Frame(kScriptFrame);  // frames before the script do not count
    e.Frame(kScriptFrame);
    ScriptPointer p;
    // Frame 4 has no event on purpose: there the pointer must still be held, without a second
    // press.
    p.Press(2, {100, 200}).MoveTo(3, {110, 210}).Release(5);
    input.Play(p.Script());
    auto f = RunFrames(e, input, 7);
    for (int i : {0, 1}) EXPECT_FALSE(f[i].held) << i;
    EXPECT_TRUE(f[2].pressed && f[2].held);
    EXPECT_EQ(f[2].position, (Vec2{100, 200}));
    EXPECT_EQ(f[3].position, (Vec2{110, 210}));
    EXPECT_TRUE(f[4].held && !f[4].pressed);
    EXPECT_TRUE(f[5].released && !f[5].held);
    EXPECT_EQ(f[5].position, (Vec2{110, 210}));  // released where the last move left it
    EXPECT_FALSE(f[6].released);
    // The last event was in frame 5, so the script counts as finished.
    EXPECT_FALSE(input.ScriptPlaying());
}

TEST(InputScript, WorldEventsGoThroughTheConversionWhenTheyPlay) {
    Engine e;
    Input& input = e.AddModule<Input>();
    float cameraX = 0.0f;
    // A camera 100 pixels per unit, centred on (cameraX, 0), on a 1080 x 1920 screen.
    input.SetWorldToScreen([&](Vec2 w) { return Vec2{540 + (w.x - cameraX) * 100, 960 - w.y * 100}; });
    ScriptPointer p;
    p.Press(0, {1.0f, -2.0f}, CoordSpace::World).MoveTo(2, {1.0f, -2.0f}, CoordSpace::World).Release(3);
    input.Play(p.Script());
    e.Frame(kScriptFrame);
    // 540 + (1 - 0) * 100 = 640 across and 960 + 2 * 100 = 1160 down.
    EXPECT_EQ(input.Pointer().position, (Vec2{640, 1160}));
    cameraX = 1.0f;  // the camera moved before the next event played
    // Frame 1 has no event. The move plays in frame 2, and the same world point now gives 540 + (1
    // - 1) * 100 = 540.
    e.Frame(kScriptFrame);
    e.Frame(kScriptFrame);
    EXPECT_EQ(input.Pointer().position, (Vec2{540, 1160}));
}

TEST(InputScript, WorldEventsWithoutAConversionAreSkippedWithAnError) {
    Engine e;
    Input& input = e.AddModule<Input>();
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level l, std::string_view, std::string_view m) {
        // The message arrives as a view, so it is stored as a string of its own to be read after
        // the call.
        if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    ScriptPointer p;
    p.Press(0, {1, 1}, CoordSpace::World);
    input.Play(p.Script());
    e.Frame(kScriptFrame);
    // Removed before the checks, as the listener refers to a local vector and a failed ASSERT
    // leaves the test early.
    engine::log::RemoveListener(id);
    EXPECT_FALSE(input.Pointer().held);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("world"), std::string::npos);
}

TEST(InputScript, DragMovesOncePerFrameInEqualSteps) {
    Engine e;
    Input& input = e.AddModule<Input>();
    ScriptPointer p;
    // The drag covers frames 1 to 4 from the pressed point, so each step is (40, 80) / 4 = (10,
    // 20) and frame 4 lands exactly on the target.
    p.Press(0, {0, 0}).Drag(1, 4, {40, 80}).Release(5);
    input.Play(p.Script());
    auto f = RunFrames(e, input, 6);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(f[i].position, (Vec2{10.0f * i, 20.0f * i})) << i;
    EXPECT_TRUE(f[5].released);
}

TEST(InputScript, BackEventsPressTheBackKey) {
    Engine e;
    Input& input = e.AddModule<Input>();
    ScriptPointer p;
    p.Back(1);
    input.Play(p.Script());
    // This is frame 0, one before the event, so the key must not be down yet.
    e.Frame(kScriptFrame);
    EXPECT_FALSE(input.BackPressed());
    e.Frame(kScriptFrame);
    EXPECT_TRUE(input.BackPressed());
}

TEST(InputScript, ParsesTheJsonForm) {
    InputScript s = engine::ParseInputScript(R"([
        {"frame": 10, "type": "press", "x": 1.0, "y": -2.0, "space": "world"},
        {"frame": 12, "type": "move", "x": 300, "y": 400},
        {"frame": 14, "type": "release"},
        {"frame": 20, "type": "back"}])");
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].frame, 10);
    EXPECT_EQ(s.events[0].type, ScriptEvent::Type::Press);
    EXPECT_EQ(s.events[0].space, CoordSpace::World);
    EXPECT_EQ(s.events[0].position, (Vec2{1.0f, -2.0f}));
    // An event that names no space is taken as screen coordinates.
    EXPECT_EQ(s.events[1].space, CoordSpace::Screen);
    // A release may leave out its position; the flag records this, so that playing it does not
    // move the pointer to (0, 0).
    EXPECT_FALSE(s.events[2].hasPosition);
    EXPECT_EQ(s.events[3].type, ScriptEvent::Type::Back);
}

TEST(InputScript, ParsedReleaseWithoutPositionLiftsWhereThePointerIs) {
    Engine e;
    Input& input = e.AddModule<Input>();
    input.Play(engine::ParseInputScript(
        R"([{"frame":0,"type":"press","x":5,"y":6},{"frame":1,"type":"move","x":7,"y":8},{"frame":2,"type":"release"}])"));
    auto f = RunFrames(e, input, 3);
    EXPECT_TRUE(f[2].released);
    // The position is that of the move in frame 1, not that of the press.
    EXPECT_EQ(f[2].position, (Vec2{7, 8}));
}

TEST(InputScript, BadScriptsAreRefusedNamingTheFault) {
    // Pairs a faulty script with a piece of text the error must contain, which leaves the rest of
    // the wording free. Events are counted from 0, so a fault in the second one is reported as
    // event 1.
    struct Case {
        const char* json;
        const char* mentions;
    };
    for (Case c :
         {Case{"{}", "array"}, Case{"[1]", "event 0"}, Case{R"([{"type":"press","x":1,"y":1}])", "frame"},
          Case{R"([{"frame":-1,"type":"back"}])", "negative"},
          Case{R"([{"frame":1.5,"type":"back"}])", "frame"},
          Case{R"([{"frame":0,"type":"tap","x":1,"y":1}])", "tap"},
          Case{R"([{"frame":0,"type":"press"}])", "needs"},
          Case{R"([{"frame":0,"type":"press","x":1}])", "both"},
          Case{R"([{"frame":0,"type":"press","x":"1","y":2}])", "number"},
          Case{R"([{"frame":0,"type":"back"},{"frame":0,"type":"press","x":1,"y":1,"space":"camera"}])",
               "event 1"},
          Case{"[{", "JSON"}}) {
        try {
            engine::ParseInputScript(c.json);
            // Marks the test as failed without leaving it, so the remaining cases are still tried.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.json << " -> " << e.what();
        }
    }
}

TEST(InputScript, LoadsAFileAndNamesItInErrors) {
    std::string path = ::testing::TempDir() + "input_script_test.json";
    {
        // The inner block closes the stream, which puts the text into the file before it is read
        // back.
        std::ofstream out(path);
        out << R"([{"frame":3,"type":"press","x":1,"y":2}])";
    }
    EXPECT_EQ(engine::LoadInputScript(path).events.at(0).frame, 3);
    {
        std::ofstream out(path);
        // Opening the file again replaces its earlier text, here with an event that has no type.
        // The error must then name the file.
        out << R"([{"frame":3}])";
    }
    try {
        engine::LoadInputScript(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    std::remove(path.c_str());
    // With the file gone, loading has to fail with the same kind of error as a bad script does.
    EXPECT_THROW(engine::LoadInputScript(path), std::runtime_error);
}

}  // namespace

namespace {

// Everything the game can read of the pointer and back key in one frame.
struct SeenFrame {
    engine::PointerState pointer;
    std::vector<engine::PointerEvent> events;
    bool back = false;
};

bool SameFrame(const SeenFrame& a, const SeenFrame& b) {
    // The sizes are compared first, because the loop below indexes both event lists by the length
    // of one.
    if (a.back != b.back || a.events.size() != b.events.size()) return false;
    const auto& p = a.pointer;
    const auto& q = b.pointer;
    if (p.held != q.held || p.pressed != q.pressed || p.released != q.released || p.present != q.present ||
        p.position != q.position || p.source != q.source)
        return false;
    for (size_t i = 0; i < a.events.size(); ++i)
        if (a.events[i].type != b.events[i].type || a.events[i].position != b.events[i].position ||
            a.events[i].source != b.events[i].source)
            return false;
    return true;
}

// Takes copies, so frames can be collected and compared later. It has to be called between one
// Frame and the next, as presses and releases show for a single frame.
SeenFrame Seen(const Input& input) {
    return {input.Pointer(), input.PointerEvents(), input.BackPressed()};
}

SDL_Event MouseEvent(Uint32 type, int x, int y) {
    // SDL_Event is a union, so it is cleared first and the position then goes into the member that
    // belongs to the event type.
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x;
        ev.motion.y = y;
    } else {
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
    }
    return ev;
}

SDL_Event FingerEvent(Uint32 type, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    // The ids are the same in each call, so a touch and the motion after it belong to one finger.
    // SDL gives finger positions as fractions from 0 to 1, unlike the mouse's window units.
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = 4;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
}

SDL_Event BackKey() {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    // Input takes Escape as the back key, which the check on frame 6 relies on.
    ev.key.keysym.sym = SDLK_ESCAPE;
    return ev;
}

}  // namespace

TEST(InputRecording, PlayingARecordingGivesTheSamePointerInEveryFrame) {
    // Mouse hovering and clicking (one click inside a single frame), the mouse leaving, a finger
    // held and then taken away by the system, the back key, and a script's world-space press: each
    // device leaves its own traces (the source, the mouse's presence) that the UI reads.
    std::vector<std::vector<SDL_Event>> deviceFrames(14);
    // The index is the frame counted from the start of the recording. Slots left empty still run a
    // frame, so the recording must also keep the gaps between events.
    deviceFrames[1] = {MouseEvent(SDL_MOUSEMOTION, 30, 40)};
    deviceFrames[2] = {MouseEvent(SDL_MOUSEBUTTONDOWN, 31, 41), MouseEvent(SDL_MOUSEBUTTONUP, 31, 41)};
    deviceFrames[3] = {MouseEvent(SDL_MOUSEMOTION, 60, 70), MouseEvent(SDL_MOUSEBUTTONDOWN, 60, 70)};
    // The release is one unit away from the motion before it, so the position of the button event
    // itself must be recorded too.
    deviceFrames[5] = {MouseEvent(SDL_MOUSEMOTION, 90, 95), MouseEvent(SDL_MOUSEBUTTONUP, 91, 96)};
    deviceFrames[6] = {WindowEvent(SDL_WINDOWEVENT_LEAVE), BackKey()};
    deviceFrames[8] = {FingerEvent(SDL_FINGERDOWN, 0.25f, 0.5f)};
    deviceFrames[9] = {FingerEvent(SDL_FINGERMOTION, 0.3f, 0.55f)};
    deviceFrames[10] = {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)};
    deviceFrames[12] = {MouseEvent(SDL_MOUSEMOTION, 10, 10)};

    std::vector<SeenFrame> recorded;
    InputScript recording;
    {
        Engine e;
        Input& input = e.AddModule<Input>();
        input.SetScreenSize(540, 960);
        input.SetWindowSize(270, 480);  // mouse units are half the pixels
        input.SetWorldToScreen([](Vec2 w) { return Vec2{w.x * 10.0f, w.y * 10.0f}; });
        e.Frame(kScriptFrame);  // frames before the recording are not in it
        input.StartRecording();
        ScriptPointer script;
        // The world point (5, 6) becomes the screen point (50, 60) through the factor of 10 above.
        // It falls in frame 11, which has no device events.
        script.Press(11, {5, 6}, CoordSpace::World).Release(13);
        input.Play(script.Script());
        for (const auto& frame : deviceFrames) {
            // Events are handed over before the frame that is to show them.
            for (const SDL_Event& ev : frame) input.OnSdlEvent(ev);
            e.Frame(kScriptFrame);
            recorded.push_back(Seen(input));
        }
        recording = input.TakeRecording();
        EXPECT_FALSE(input.Recording());
    }
    ASSERT_FALSE(recording.events.empty());

    // Through its text form, into an engine whose devices keep moving and are not listened to.
    Engine e;
    Input& input = e.AddModule<Input>();
    // No window size and no world conversion are set in this engine, so the recording itself has
    // to carry finished screen positions.
    input.SetScreenSize(540, 960);
    input.SetDevicesIgnored(true);
    e.Frame(kScriptFrame);
    input.Play(engine::ParseInputScript(engine::FormatInputScript(recording)));
    for (size_t i = 0; i < recorded.size(); ++i) {
        // A press in every frame: if the devices were listened to, position and held state would
        // differ from the recorded ones.
        input.OnSdlEvent(MouseEvent(SDL_MOUSEBUTTONDOWN, 200, 200));
        e.Frame(kScriptFrame);
        EXPECT_TRUE(SameFrame(Seen(input), recorded[i])) << "frame " << i;
    }
    // The frames seen differ from one another, so equal frames above are not an accident.
    EXPECT_FALSE(SameFrame(recorded[2], recorded[3]));
    // The click that began and ended in frame 2 must show both its press and its release there.
    EXPECT_TRUE(recorded[2].pointer.pressed && recorded[2].pointer.released);
    EXPECT_TRUE(recorded[6].back);
    EXPECT_EQ(recorded[8].pointer.source, engine::PointerSource::Touch);
    // Losing the window's focus has to lift the finger, though no finger-up event was sent.
    EXPECT_TRUE(recorded[10].pointer.released);
    EXPECT_EQ(recorded[11].pointer.position, (Vec2{50, 60}));
}

TEST(InputRecording, PositionsOfAnotherScreenAreScaledToThisOne) {
    InputScript recording;
    {
        Engine e;
        Input& input = e.AddModule<Input>();
        input.SetScreenSize(540, 960);
        input.StartRecording();
        input.QueuePress({135, 240}, engine::PointerSource::Touch);
        e.Frame(kScriptFrame);
        recording = input.TakeRecording();
    }
    const InputScript parsed = engine::ParseInputScript(engine::FormatInputScript(recording));
    ASSERT_EQ(parsed.events.size(), 1u);
    // The event carries the size of the screen it was recorded on, which the playing side needs
    // for scaling.
    EXPECT_EQ(parsed.events[0].screen, (Vec2{540, 960}));
    Engine e;
    Input& input = e.AddModule<Input>();
    input.SetScreenSize(1080, 1920);
    input.Play(parsed);
    e.Frame(kScriptFrame);
    EXPECT_TRUE(input.Pointer().pressed);
    // The screen is twice as large each way, 540 to 1080 and 960 to 1920, so (135, 240) becomes
    // (270, 480).
    EXPECT_EQ(input.Pointer().position, (Vec2{270, 480}));
    EXPECT_EQ(input.Pointer().source, engine::PointerSource::Touch);
}

TEST(InputRecording, BadSourcesAndScreensAreRefusedNamingTheEvent) {
    // The first event of each script is valid and the second is not, which shows that the error
    // names the right one. The faults are an unknown source, a screen of zero width and a screen
    // that is not a pair of numbers.
    for (const char* json : {R"([{"frame":0,"type":"back"},{"frame":0,"type":"press","x":1,"y":1,"source":"pen"}])",
                             R"([{"frame":0,"type":"back"},{"frame":0,"type":"leave","screen":[0,10]}])",
                             R"([{"frame":0,"type":"back"},{"frame":0,"type":"cancel","screen":"big"}])"}) {
        try {
            engine::ParseInputScript(json);
            ADD_FAILURE() << "accepted " << json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("event 1"), std::string::npos) << json << " -> " << e.what();
        }
    }
}
