// The headless host: sizes agree, world-space scripts land where the camera shows them, the UI is
// drawn, and the screenshot is the last frame.
#include "engine/app_host/host.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/drivers.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"

namespace {

using engine::Vec2;

// Gives each test its own engine with a silent headless host of 90 by 160 pixels. The tests build
// objects in eng, fill in a run plan and let RunHeadlessHost drive the frames, then check the
// modules held in host, the returned result or the PNG written to shot. The destructor deletes
// that picture, so a run leaves nothing behind.
class HeadlessHost : public ::testing::Test {
  protected:
    HeadlessHost() {
        engine::HostSettings s;
        s.Width = 90;
        s.Height = 160;
        s.WithAudio = false;
        host = engine::AddHeadlessHost(eng, s);
    }
    ~HeadlessHost() override {
        // The error code overload keeps a failed delete from throwing out of the destructor; many
        // tests write no file at all.
        std::error_code ec;
        std::filesystem::remove(shot, ec);
    }

    engine::Engine eng;
    engine::HostModules host;
    std::string shot =
        (std::filesystem::temp_directory_path() /
         // ctest runs each test in its own process, side by side: the process id keeps their files apart.
         ("host_test_" + std::to_string(::getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
            .string();
};

TEST_F(HeadlessHost, InputAndUiLayOutForTheRenderedSize) {
    ASSERT_NE(host.Renderer, nullptr);
    ASSERT_NE(host.Physics, nullptr);
    EXPECT_EQ(host.Audio, nullptr);
    EXPECT_EQ(host.Input->ScreenSize(), (Vec2{90, 160}));
    EXPECT_EQ(engine::ui::UiScreenSize(eng), (Vec2{90, 160}));
    host.Renderer->Resize(180, 320);
    // The input size is read again only after a whole frame, so the test does not demand that it
    // change at the moment of the resize.
    eng.Frame(1.0f / 60.0f);
    EXPECT_EQ(host.Input->ScreenSize(), (Vec2{180, 320}));
}

TEST_F(HeadlessHost, WorldScriptEventsLandWhereTheMainCameraShowsThem) {
    auto& camObject = eng.CreateObject("Main Camera");
    camObject.SetPosition({3, 1});
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.OrthographicSize = 4.0f;  // 20 px per unit on a 160 px tall screen
    engine::ScriptPointer p;
    p.Press(0, {3.5f, 0.0f}, engine::CoordSpace::World);
    engine::RunPlan plan;
    plan.Frames = 1;
    plan.Script = p.Script();
    engine::RunHeadlessHost(eng, host, plan);
    EXPECT_TRUE(host.Input->Pointer().pressed);
    // The point lies 0.5 right of and 1 below the camera at (3, 1): 10 px right of the centre's 45
    // and 20 px further down than its 80, since screen y grows downwards.
    EXPECT_EQ(host.Input->Pointer().position, (Vec2{45 + 10, 80 + 20}));
}

TEST_F(HeadlessHost, ScreenshotIsTheLastFrameWithTheUiOnIt) {
    auto& cam = eng.CreateObject("Main Camera").AddComponent<engine::Camera>();
    cam.BackgroundColor = engine::Color(0, 0, 1, 1);
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(eng, "Canvas");
    auto& r = engine::ui::CreateUiObject(canvas.GetObject(), "Bar");
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0.5f};  // the lower half of the screen
    r.sizeDelta = {0, 0};
    auto& bar = r.GetObject().AddComponent<engine::ui::Image>();
    bar.color = engine::Color(1, 0, 0, 1);

    engine::RunPlan plan;
    plan.Frames = 3;
    plan.ScreenshotPath = shot;
    engine::RunResult result = engine::RunHeadlessHost(eng, host, plan);
    EXPECT_EQ(result.FramesRun, 3);
    ASSERT_TRUE(result.ScreenshotWritten);
    // Three frames drawn for three asked: taking the screenshot must not cost an extra one.
    EXPECT_EQ(host.Renderer->FrameCount(), 3);

    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    // A fixed byte order lets the pixel reader below take red, green and blue from bytes 0, 1 and
    // 2, whatever format the PNG loaded as.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 90);
    EXPECT_EQ(rgba->h, 160);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width
        // times 4.
        const uint8_t* px = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]);
    };
    // Rows count from the top, so y = 20 shows the camera's blue background and y = 140 the red
    // bar.
    EXPECT_EQ(at(45, 20), "0,0,255");
    EXPECT_EQ(at(45, 140), "255,0,0");
    SDL_FreeSurface(rgba);
}

TEST_F(HeadlessHost, UnwritableScreenshotIsReported) {
    engine::RunPlan plan;
    plan.Frames = 1;
    // The directory is missing, so the write fails; the run must report that in its result.
    plan.ScreenshotPath = "/nonexistent-dir/shot.png";
    EXPECT_FALSE(engine::RunHeadlessHost(eng, host, plan).ScreenshotWritten);
}

// Keeps the real time each frame was given.
struct FrameTimeLog : engine::Module {
    std::vector<float> deltas;
    void BeginFrame(engine::Engine& e) override { deltas.push_back(e.GetTime().unscaledDeltaTime); }
};

TEST_F(HeadlessHost, EachFrameTakesTheTimeThePlanGivesIt) {
    auto& log = eng.AddModule<FrameTimeLog>();
    for (const bool screenshot : {false, true}) {
        SCOPED_TRACE(screenshot);
        // The same log module serves both passes, so the first pass's times must go before the
        // second.
        log.deltas.clear();
        std::vector<float> measured;
        engine::RunPlan plan;
        plan.Frames = 4;
        if (screenshot) plan.ScreenshotPath = shot;  // the last frame is run on its own
        // Frames count from 0, so the four frames get 0.01, 0.02, 0.03 and 0.04 seconds.
        plan.FrameDelta = [&measured](int frame, float given) {
            measured.push_back(given);
            return 0.01f * float(frame + 1);
        };
        EXPECT_EQ(engine::RunHeadlessHost(eng, host, plan).FramesRun, 4);
        EXPECT_EQ(log.deltas, (std::vector<float>{0.01f, 0.02f, 0.03f, 0.04f}));
        // The callback is offered the fixed frame time on each call, not the value it returned for
        // the frame before.
        EXPECT_EQ(measured, std::vector<float>(4, engine::kHeadlessFrameDelta));
    }
    // Without it, the fixed frame time.
    log.deltas.clear();
    engine::RunPlan plan;
    plan.Frames = 2;
    engine::RunHeadlessHost(eng, host, plan);
    EXPECT_EQ(log.deltas, std::vector<float>(2, engine::kHeadlessFrameDelta));
}

}  // namespace
