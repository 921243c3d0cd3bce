// The root of a UI tree: it covers the whole screen in layout units scaled from a reference
// resolution, and orders its tree against other canvases.
//
// Scaling. The default mode, Expand, scales by the smaller of screen width / reference width and
// screen height / reference height, so the whole 1080 x 1920 reference area stays visible on any
// screen: a taller phone gets extra height (the canvas is 1080 units wide and more than 1920 tall),
// a wider tablet gets extra width. MatchWidthOrHeight blends the width and height ratios
// logarithmically by matchWidthOrHeight (0 = width only, 1 = height only); it can crop the reference
// area on screens of another aspect.
//
// Only a canvas at the top of a UI tree (its object's parent has no RectTransform) is a root; a
// canvas further down lays out like any rectangle. The canvas object's own scale and rotation are
// not used.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Engine;
}

namespace engine::ui {

enum class ScreenMatchMode { Expand, MatchWidthOrHeight };

constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

float CanvasScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float matchWidthOrHeight);

// The screen size the UI lays out for: the Input module's, or the reference resolution without one.
Vec2 UiScreenSize(const Engine& engine);

class Canvas : public Component {
  public:
    int sortOrder = 0;  // higher draws later, on top; equal orders keep scene order
    Vec2 referenceResolution = kReferenceResolution;
    ScreenMatchMode matchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;

    float ScaleFactor(Vec2 screen) const;
    float ScaleFactor() const;
    // The canvas's rectangle: the whole screen, pivot at its centre.
    UiPlacement Placement(Vec2 screen) const;
    // The canvas's size in layout units.
    Vec2 Size() const;

  protected:
    void Awake() override;
    // The engine's raycaster keeps the enabled canvases, so finding them never walks the scene.
    void OnEnable() final;
    void OnDisable() final;
};

// A root object with a Canvas (and its RectTransform).
Canvas& CreateCanvas(Engine& engine, std::string name, int sortOrder = 0);

}  // namespace engine::ui
