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
    EXPECT_EQ(input.Pointer().position, (Vec2{640, 1160}));
    cameraX = 1.0f;  // the camera moved before the next event played
    e.Frame(kScriptFrame);
    e.Frame(kScriptFrame);
    EXPECT_EQ(input.Pointer().position, (Vec2{540, 1160}));
}

TEST(InputScript, WorldEventsWithoutAConversionAreSkippedWithAnError) {
    Engine e;
    Input& input = e.AddModule<Input>();
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level l, std::string_view, std::string_view m) {
        if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    ScriptPointer p;
    p.Press(0, {1, 1}, CoordSpace::World);
    input.Play(p.Script());
    e.Frame(kScriptFrame);
    engine::log::RemoveListener(id);
    EXPECT_FALSE(input.Pointer().held);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("world"), std::string::npos);
}

TEST(InputScript, DragMovesOncePerFrameInEqualSteps) {
    Engine e;
    Input& input = e.AddModule<Input>();
    ScriptPointer p;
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
    EXPECT_EQ(s.events[1].space, CoordSpace::Screen);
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
    EXPECT_EQ(f[2].position, (Vec2{7, 8}));
}

TEST(InputScript, BadScriptsAreRefusedNamingTheFault) {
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
        std::ofstream out(path);
        out << R"([{"frame":3,"type":"press","x":1,"y":2}])";
    }
    EXPECT_EQ(engine::LoadInputScript(path).events.at(0).frame, 3);
    {
        std::ofstream out(path);
        out << R"([{"frame":3}])";
    }
    try {
        engine::LoadInputScript(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    std::remove(path.c_str());
    EXPECT_THROW(engine::LoadInputScript(path), std::runtime_error);
}

}  // namespace
