/*
 * Runs the camera scaler in a real engine and checks the size it writes to the camera, the screen
 * it remembers and the errors it logs. Each test first sets a screen, which creates the renderer
 * on the first call, then builds the camera and scaler, and then steps frames, since fitting
 * happens in the scaler's Start and Update. The fixture's engine, renderer and camera pointers are
 * shared by these helpers. A fit keeps ySize on screens at least as wide in shape as the reference
 * and enlarges it in proportion on narrower ones.
 */
#include "lib/engine/orthographic_camera_scaler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace {

using TesselLib::Engine::OrthographicCameraScaler;

class CameraScaler : public ::testing::Test {
  protected:
    void Screen(int w, int h) {
        // The renderer module is added once; later calls resize that same one, which is how a test
        // changes the screen while running.
        if (!renderer)
            renderer = &eng.AddModule<engine::Renderer>(w, h);
        else
            renderer->Resize(w, h);
    }
    // A camera with a scaler set up as the editor would add it: the object's camera, ySize 5.
    OrthographicCameraScaler& Build(bool orthographic = true, bool withCamera = true) {
        auto& o = eng.CreateObject("Main Camera");
        // Without a camera, cam stays null and Reset finds none on the object, so such a test must
        // not read through cam.
        if (withCamera) {
            cam = &o.AddComponent<engine::Camera>();
            cam->Orthographic = orthographic;
            cam->OrthographicSize = 5.0f;
        }
        return o.AddComponentWith<OrthographicCameraScaler>([](OrthographicCameraScaler& s) { s.Reset(); });
    }
    void Step() { eng.Frame(1.0f / 60.0f); }
    std::vector<std::string> CollectErrors(int frames) {
        std::vector<std::string> errors;
        // The callback holds a reference to the local vector, so the listener is removed before
        // returning.
        int id = engine::log::AddListener([&](engine::log::Level lv, std::string_view, std::string_view msg) {
            if (lv == engine::log::Level::Error) errors.emplace_back(msg);
        });
        for (int i = 0; i < frames; ++i) Step();
        engine::log::RemoveListener(id);
        return errors;
    }

    engine::Engine eng;
    engine::Renderer* renderer = nullptr;
    engine::Camera* cam = nullptr;
};

struct FitCase {
    int width, height;
    float size;
};

class CameraScalerFit : public CameraScaler, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CameraScalerFit, FitsBeforeTheFirstFrame) {
    FitCase c = GetParam();
    Screen(c.width, c.height);
    auto& s = Build();
    EXPECT_EQ(s.Cam(), cam);
    EXPECT_FLOAT_EQ(s.YSize(), 5.0f);
    cam->OrthographicSize = 1.0f;  // whatever it was, the fit replaces it
    Step();
    EXPECT_NEAR(cam->OrthographicSize, c.size, 1e-4);
    EXPECT_EQ(s.PrevWidth(), c.width);
    EXPECT_EQ(s.PrevHeight(), c.height);
}

// The reference shape is 1080 / 1920 = 0.5625. For 540 x 1920 the shape is 0.28125, half of that,
// so 5 doubles to 10; 1200 x 1920 gives 0.625, which is wider, and stays at 5.
INSTANTIATE_TEST_SUITE_P(Screens, CameraScalerFit,
                         ::testing::Values(FitCase{1080, 1920, 5.0f}, FitCase{1200, 1920, 5.0f},
                                           FitCase{1080, 2400, 6.25f}, FitCase{720, 1280, 5.0f},
                                           FitCase{1920, 1080, 5.0f}, FitCase{540, 1920, 10.0f}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(CameraScaler, AnUnchangedScreenCausesNoRefitAndAResizeRefitsNextFrame) {
    Screen(1080, 1920);
    Build();
    Step();
    ASSERT_FLOAT_EQ(cam->OrthographicSize, 5.0f);
    cam->OrthographicSize = 3.0f;  // a refit would undo this
    Step();
    Step();
    EXPECT_FLOAT_EQ(cam->OrthographicSize, 3.0f);

    Screen(1080, 2400);
    // Resizing alone does not touch the camera; the scaler notices the new screen only when the
    // next frame runs.
    EXPECT_FLOAT_EQ(cam->OrthographicSize, 3.0f);
    Step();
    EXPECT_NEAR(cam->OrthographicSize, 6.25f, 1e-4);

    Screen(1920, 1080);  // turned to landscape: wider than the reference, back to ySize
    Step();
    EXPECT_FLOAT_EQ(cam->OrthographicSize, 5.0f);
}

TEST_F(CameraScaler, UsesTheSettableReferenceAndYSize) {
    Screen(1000, 2000);
    auto& s = Build();
    // The settings are made before the first Step, so the first fit already uses them: 600 / 800 =
    // 0.75 against 1000 / 2000 = 0.5 turns 4 into 6.
    s.SetReferenceWidth(600);
    s.SetReferenceHeight(800);
    s.SetYSize(4.0f);
    Step();
    EXPECT_NEAR(cam->OrthographicSize, 4.0f * 0.75f / 0.5f, 1e-4);
}

TEST_F(CameraScaler, WithoutACameraItReportsNullCameraInStartAndEveryFrame) {
    Screen(1080, 1920);
    auto& s = Build(true, false);
    EXPECT_EQ(s.Cam(), nullptr);
    std::vector<std::string> errors = CollectErrors(3);
    ASSERT_EQ(errors.size(), 4u);  // Start, then the Update of each of the three frames
    for (auto& e : errors) EXPECT_NE(e.find("null camera"), std::string::npos) << e;
    // A failed fit does not record the screen, so the screen still counts as new when a camera
    // arrives later.
    EXPECT_EQ(s.PrevWidth(), 0);

    // Once given a camera it fits on the next frame and goes quiet.
    auto& c = eng.CreateObject("late").AddComponent<engine::Camera>();
    // Orthographic is not set here, so the quiet frames below also depend on a new camera being
    // orthographic by default. The size of 1 shows that the fit really wrote the 5.
    c.OrthographicSize = 1.0f;
    s.SetCam(&c);
    EXPECT_TRUE(CollectErrors(2).empty());
    EXPECT_FLOAT_EQ(c.OrthographicSize, 5.0f);
}

TEST_F(CameraScaler, APerspectiveCameraIsReportedEachFrameAndLeftAlone) {
    Screen(1080, 2400);
    Build(false);
    cam->OrthographicSize = 2.0f;
    std::vector<std::string> errors = CollectErrors(3);
    // Start reports once and each of the three updates once more.
    ASSERT_EQ(errors.size(), 4u);
    for (auto& e : errors) EXPECT_NE(e.find("camera is not orthographic"), std::string::npos) << e;
    EXPECT_FLOAT_EQ(cam->OrthographicSize, 2.0f);

    // The screen has not changed since the start, yet one frame is enough to fit, because the
    // refused attempts did not mark it as done.
    cam->Orthographic = true;
    EXPECT_TRUE(CollectErrors(1).empty());
    EXPECT_NEAR(cam->OrthographicSize, 6.25f, 1e-4);
}

TEST_F(CameraScaler, ADestroyedCameraIsANullCamera) {
    Screen(1080, 1920);
    Build();
    Step();
    auto& other = eng.CreateObject("other").AddComponent<engine::Camera>();
    // This scaler is given the first object's camera although its own object has one, so a null
    // result also shows that it does not fall back to the camera beside it.
    auto& s = other.GetObject().AddComponentWith<OrthographicCameraScaler>(
        [&](OrthographicCameraScaler& sc) { sc.SetCam(cam); });
    eng.Destroy(cam);
    std::vector<std::string> errors = CollectErrors(2);
    // The scaler from Build adds nothing to this count.
    ASSERT_EQ(errors.size(), 3u);  // the new scaler's Start and Update, then Update again
    for (auto& e : errors) EXPECT_NE(e.find("null camera"), std::string::npos) << e;
    EXPECT_EQ(s.Cam(), nullptr);
}

}  // namespace
