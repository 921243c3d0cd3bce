/*
 * Checks how a camera turns screen pixels into world units and back, and which camera an engine
 * treats as its main one. The mapping tests give the engine a renderer of a known size and work
 * out the corners by hand from the camera's position and orthographic size. The main camera tests
 * switch, destroy and reload cameras and ask again after each change. A last test covers a camera
 * in an engine with no renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace {

using engine::Vec2;

// A screen size in pixels with a camera's place and orthographic size, which is half the view's
// height in world units.
struct MappingCase {
    int width, height;
    float orthoSize;
    Vec2 cameraAt;
};

class CameraMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(CameraMapping, ScreenAndWorldPointsMapBothWays) {
    const MappingCase c = GetParam();
    engine::Engine eng;
    // The camera takes its pixel size from this renderer, so it has to be there before the size is
    // asked for.
    eng.AddModule<engine::Renderer>(c.width, c.height);
    auto& o = eng.CreateObject("cam");
    o.SetPosition(c.cameraAt);
    auto& cam = o.AddComponent<engine::Camera>();
    cam.OrthographicSize = c.orthoSize;

    EXPECT_EQ(cam.PixelWidth(), c.width);
    EXPECT_EQ(cam.PixelHeight(), c.height);

    // The screen's centre is the camera; its top edge is orthoSize above it; screen y runs down.
    Vec2 centre = cam.ScreenToWorldPoint({c.width / 2.0f, c.height / 2.0f});
    EXPECT_NEAR(centre.x, c.cameraAt.x, 1e-4);
    EXPECT_NEAR(centre.y, c.cameraAt.y, 1e-4);
    Vec2 topLeft = cam.ScreenToWorldPoint({0, 0});
    // Height is fixed by orthoSize and width follows from the screen's shape. At 540x960 and size
    // 5 this is 5 * 540 / 960 = 2.8125, so the top left corner lies at (-2.8125, 5).
    float halfWidth = c.orthoSize * float(c.width) / float(c.height);
    EXPECT_NEAR(topLeft.x, c.cameraAt.x - halfWidth, 1e-3);
    EXPECT_NEAR(topLeft.y, c.cameraAt.y + c.orthoSize, 1e-3);
    Vec2 bottomRight = cam.ScreenToWorldPoint({float(c.width), float(c.height)});
    EXPECT_NEAR(bottomRight.x, c.cameraAt.x + halfWidth, 1e-3);
    EXPECT_NEAR(bottomRight.y, c.cameraAt.y - c.orthoSize, 1e-3);

    // The points include fractions of a pixel and one outside the screen, so neither direction may
    // round or clamp.
    for (Vec2 screen :
         {Vec2{0, 0}, Vec2{13.5f, 700.25f}, Vec2{float(c.width) - 1, 1}, Vec2{-40, float(c.height) + 9}}) {
        Vec2 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(screen));
        EXPECT_NEAR(back.x, screen.x, 1e-2);
        EXPECT_NEAR(back.y, screen.y, 1e-2);
    }
    // A world point above and right of the camera lands above and right of the screen's centre.
    Vec2 s = cam.WorldToScreenPoint(c.cameraAt + Vec2{1, 1});
    // Pixels per world unit: 960 / (2 * 5) = 96. One unit right and up from the centre (270, 480)
    // is then (366, 384), with y getting smaller on the way up.
    float ppu = c.height / (2.0f * c.orthoSize);
    EXPECT_NEAR(s.x, c.width / 2.0f + ppu, 1e-2);
    EXPECT_NEAR(s.y, c.height / 2.0f - ppu, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CameraMapping,
    ::testing::Values(MappingCase{540, 960, 5.0f, {0, 0}}, MappingCase{1080, 1920, 5.0f, {2, -3}},
                      MappingCase{1080, 2400, 6.25f, {0.5f, 10}}, MappingCase{1200, 1920, 8.0f, {-7, 0}}),
    [](const auto& info) {
        // GoogleTest needs a different name for each case, so two cases with the same screen size
        // would clash here.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST(Camera, MainIsTheFirstActiveEnabledCameraCreated) {
    engine::Engine eng;
    auto& a = eng.CreateObject("a").AddComponent<engine::Camera>();
    auto& b = eng.CreateObject("b").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(eng), &a);
    // A camera can drop out in two ways, and both are tried: first its component is disabled, then
    // it is enabled again but its object is inactive.
    a.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(eng), &b);
    a.SetEnabled(true);
    a.GetObject().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(eng), &b);
    b.GetObject().SetActive(false);
    // With no usable camera the answer is null, so callers have to allow for it.
    EXPECT_EQ(engine::Camera::Main(eng), nullptr);
}

TEST(Camera, EachEngineFindsOnlyItsOwnCamerasAndKeepsThemAcrossSceneLoads) {
    engine::Engine first;
    engine::Camera* kept = nullptr;
    first.RegisterScene("empty", [](engine::Engine&) {});
    auto& keptObject = first.CreateObject("kept");
    kept = &keptObject.AddComponent<engine::Camera>();
    // Without this the first scene load would destroy the camera, and the pointer kept would
    // dangle.
    first.DontDestroyOnLoad(&keptObject);
    {
        engine::Engine second;
        // Both engines are alive at this point, so a list of cameras shared between engines would
        // show the first one's camera here.
        EXPECT_EQ(engine::Camera::Main(second), nullptr);
        auto& other = second.CreateObject("other").AddComponent<engine::Camera>();
        EXPECT_EQ(engine::Camera::Main(second), &other);
        EXPECT_EQ(engine::Camera::Main(first), kept);
    }
    first.LoadScene("empty");
    EXPECT_EQ(engine::Camera::Main(first), kept);
    // A scene's own camera goes with its scene; the kept one stays the main one.
    first.RegisterScene("with camera", [](engine::Engine& e) {
        e.CreateObject("scene camera").AddComponent<engine::Camera>();
    });
    first.LoadScene("with camera");
    // The kept camera is older and would win, so it is switched off to let the scene's own camera
    // be found.
    keptObject.SetActive(false);
    ASSERT_NE(engine::Camera::Main(first), nullptr);
    EXPECT_EQ(engine::Camera::Main(first)->GetObject().Name(), "scene camera");
    first.LoadScene("empty");
    // The kept camera is still inactive and the scene's camera was destroyed by the load, so the
    // result must be null and not a pointer to the destroyed one.
    EXPECT_EQ(engine::Camera::Main(first), nullptr);
}

TEST(Camera, WithoutARendererTheScreenIsTheReferencePortrait) {
    engine::Engine eng;
    auto& cam = eng.CreateObject("cam").AddComponent<engine::Camera>();
    EXPECT_EQ(cam.PixelWidth(), 1080);
    EXPECT_EQ(cam.PixelHeight(), 1920);
    Vec2 w = cam.ScreenToWorldPoint({1080, 0});
    // The top right corner, with the camera at the origin and its default orthographic size of 5:
    // x is 2.8125 and y is 5.
    EXPECT_NEAR(w.x, 5.0f * 1080 / 1920, 1e-4);
    EXPECT_NEAR(w.y, 5.0f, 1e-4);
}

}  // namespace
