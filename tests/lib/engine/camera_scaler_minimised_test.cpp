// A window minimised (or not yet shown) reports a screen of no size: the scaler keeps the camera's
// last fit instead of dividing by nothing, and fits again once the screen has a size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "lib/engine/orthographic_camera_scaler.h"

namespace {

using TesselLib::Engine::OrthographicCameraScaler;

// The scaler over a screen the test sets, as a platform would report it.
class ScriptedScreenScaler : public OrthographicCameraScaler {
  public:
    // The default screen is narrower than the 9:16 reference, so a fit changes the camera's size
    // visibly from 5 to 6.25.
    int width = 1080;
    int height = 2400;

  protected:
    ScreenSize Screen() const override { return {width, height}; }
};

// Puts one camera and one scripted scaler in a real engine. The tests change the scaler's width
// and height between frames, and the next frame is the first to see them.
class MinimisedScreen : public testing::Test {
  protected:
    ScriptedScreenScaler& Build() {
        auto& o = eng.CreateObject("Main Camera");
        // The camera is added and configured before the scaler, because Reset looks for it on the
        // same object.
        cam = &o.AddComponentWith<engine::Camera>([](engine::Camera& c) {
            c.Orthographic = true;
            c.OrthographicSize = 5.0f;
        });
        return o.AddComponentWith<ScriptedScreenScaler>([](ScriptedScreenScaler& s) { s.Reset(); });
    }
    // Runs frames and returns the errors logged meanwhile.
    std::vector<std::string> Frames(int n) {
        std::vector<std::string> errors;
        // The listener writes into a local vector, so it has to be removed before the function
        // returns.
        int id = engine::log::AddListener([&](engine::log::Level lv, std::string_view, std::string_view msg) {
            if (lv == engine::log::Level::Error) errors.emplace_back(msg);
        });
        for (int i = 0; i < n; ++i) eng.Frame(1.0f / 60.0f);
        engine::log::RemoveListener(id);
        return errors;
    }

    engine::Engine eng;
    engine::Camera* cam = nullptr;
};

struct EmptyScreen {
    int width, height;
};

// Found by GoogleTest through the type's namespace, so a failing case prints as "1080 x 0" rather
// than as raw bytes.
void PrintTo(const EmptyScreen& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}

class MinimisedScreenSizes : public MinimisedScreen, public testing::WithParamInterface<EmptyScreen> {};

TEST_P(MinimisedScreenSizes, KeepsTheLastFitWhileTheScreenHasNoSize) {
    ScriptedScreenScaler& s = Build();
    ASSERT_TRUE(Frames(1).empty());
    // 1080 / 2400 is 0.45 against a reference of 0.5625, so the size is 5 * 0.5625 / 0.45 = 6.25.
    ASSERT_NEAR(cam->OrthographicSize, 6.25f, 1e-4);

    s.width = GetParam().width;
    s.height = GetParam().height;
    EXPECT_TRUE(Frames(3).empty());
    EXPECT_TRUE(std::isfinite(cam->OrthographicSize));
    EXPECT_NEAR(cam->OrthographicSize, 6.25f, 1e-4);
    EXPECT_EQ(s.PrevWidth(), 1080) << "the last real screen stays the one fitted";
    EXPECT_EQ(s.PrevHeight(), 2400);

    // Restored as it was: nothing to refit. Restored at another size: fitted to it.
    s.width = 1080;
    s.height = 2400;
    Frames(1);
    EXPECT_NEAR(cam->OrthographicSize, 6.25f, 1e-4);
    // 1080 x 1920 has exactly the reference shape, so the size goes back to 5; this shows that the
    // empty screen did not stop later fits.
    s.height = 1920;
    Frames(1);
    EXPECT_FLOAT_EQ(cam->OrthographicSize, 5.0f);
}

TEST_P(MinimisedScreenSizes, StartingWithoutAScreenLeavesTheCameraUntilTheScreenHasASize) {
    ScriptedScreenScaler& s = Build();
    // The size is taken away before any frame has run, so Start too finds no screen, and 5 is
    // still the camera's own value.
    s.width = GetParam().width;
    s.height = GetParam().height;
    EXPECT_TRUE(Frames(2).empty());
    EXPECT_FLOAT_EQ(cam->OrthographicSize, 5.0f);

    s.width = 1080;
    s.height = 2400;
    Frames(1);
    EXPECT_NEAR(cam->OrthographicSize, 6.25f, 1e-4);
    EXPECT_EQ(s.PrevWidth(), 1080);
    EXPECT_EQ(s.PrevHeight(), 2400);
}

// One side alone at zero must count as no size too. The pair of -1 matters because its ratio is 1,
// which looks like a valid wide screen and would set the size to 5 instead of keeping 6.25.
INSTANTIATE_TEST_SUITE_P(Screens, MinimisedScreenSizes,
                         testing::Values(EmptyScreen{0, 0}, EmptyScreen{1080, 0}, EmptyScreen{0, 1920},
                                         EmptyScreen{-1, -1}),
                         [](const auto& info) {
                             // GoogleTest names may hold no minus sign, so {-1, -1} becomes
                             // "minus1xminus1".
                             auto n = [](int v) { return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v); };
                             return n(info.param.width) + "x" + n(info.param.height);
                         });

TEST_F(MinimisedScreen, AMissingCameraIsStillReportedWhileTheScreenHasNoSize) {
    auto& o = eng.CreateObject("No Camera");
    // Neither Reset nor a setter is called, so the scaler has no camera and no usable screen at
    // once; the empty screen must not hide the camera error.
    auto& s = o.AddComponent<ScriptedScreenScaler>();
    s.width = 0;
    s.height = 0;
    const std::vector<std::string> errors = Frames(2);
    ASSERT_FALSE(errors.empty());
    for (const std::string& e : errors) EXPECT_NE(e.find("null camera"), std::string::npos) << e;
}

}  // namespace
