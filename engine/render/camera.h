// The world camera: orthographic, centred on its object's position (its rotation is not applied).
// The renderer draws the world through the main camera: the first active, enabled camera created.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/view.h"

namespace engine {

class Engine;

class Camera : public Component {
  public:
    bool Orthographic = true;
    float OrthographicSize = 5.0f;  // half the visible height in world units
    Color BackgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

    // The first active and enabled camera by creation order, or nullptr.
    static Camera* Main(const Engine& engine);

    // The size of the screen the camera draws to, in pixels.
    int PixelWidth() const;
    int PixelHeight() const;

    // Screen points are in pixels from the top-left corner, y down; world y is up.
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;

    View MakeView() const;
    View MakeView(int pixelWidth, int pixelHeight) const;

  protected:
    // Enabled cameras keep themselves on a short list, so finding the main one (several times a
    // frame: touches, scripts, drawing) never walks the scene.
    void OnEnable() override;
    void OnDisable() override;
};

// The size in pixels of what the world is drawn into: the renderer's output when the engine has a
// Renderer module, else the portrait reference size (1080 x 1920), so game logic that maps touches
// still works without one.
int ScreenWidth(const Engine& engine);
int ScreenHeight(const Engine& engine);

constexpr int kReferenceScreenWidth = 1080;
constexpr int kReferenceScreenHeight = 1920;

}  // namespace engine
