// An engine that draws offscreen, with a camera at the origin, for rendering tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace render_test {

inline engine::Rgba8 Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return {r, g, b, 255};
}

// Colours within a small tolerance per channel (scaling and blending round).
inline bool Near(engine::Rgba8 a, engine::Rgba8 b, int tol = 8) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.R, b.R) <= tol && d(a.G, b.G) <= tol && d(a.B, b.B) <= tol && d(a.A, b.A) <= tol;
}

inline std::string Describe(engine::Rgba8 c) {
    return "(" + std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) + "," +
           std::to_string(c.A) + ")";
}

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr engine::Rgba8 kBackground{20, 30, 40, 255};

    // 200 x 400 pixels showing 5 world units above and below the origin: 40 pixels per unit.
    void SetUpWorld(int width = 200, int height = 400, float orthoSize = 5.0f) {
        renderer = &eng.AddModule<engine::Renderer>(width, height);
        renderer->SetAssetsRoot(CHAINPAW_SOURCE_ROOT "/assets");  // the engine's test art
        auto& camObject = eng.CreateObject("Main Camera");
        camera = &camObject.AddComponent<engine::Camera>();
        camera->OrthographicSize = orthoSize;
        camera->BackgroundColor = engine::Color(20 / 255.0f, 30 / 255.0f, 40 / 255.0f, 1.0f);
    }
    void SetUp() override { SetUpWorld(); }

    engine::Image Frame() {
        eng.Frame(1.0f / 60.0f);
        return renderer->ReadPixels();
    }
    // The pixel under a world point in the last view.
    static engine::Rgba8 AtWorld(const engine::Image& img, const engine::View& view, engine::Vec2 world) {
        engine::Vec2 s = view.WorldToScreen(world);
        return img.At(int(s.x), int(s.y));
    }

    engine::Engine eng;
    engine::Renderer* renderer = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace render_test
