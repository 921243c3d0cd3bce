// The UI as a list of things to draw, for the renderer: canvases by sort order (ties in scene order),
// within a canvas parents before children and siblings in sibling order, and several graphics of one
// object in component order. Geometry is in screen pixels, y down.
//
// Left out: inactive objects, disabled graphics, disabled canvases, graphics of zero alpha (an input
// blocker draws nothing) and graphics wholly outside their clip rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {
class Engine;
}

namespace engine::ui {

enum class UiDrawKind { Image, Label };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    uint64_t objectId = 0;
    Rect screenRect{};             // x, y: top-left corner
    Color color = Color::White();  // the graphic's colour times its tint
    // The sum of the local rotations (degrees, counter-clockwise) from the canvas down: the renderer
    // turns the item about its pivot. Rectangles themselves, and the pointer tests, ignore rotation.
    float rotation = 0.0f;
    Vec2 pivot{};
    bool clipped = false;
    Rect clipRect{};

    // Images
    std::string sprite;
    std::string material;
    bool preserveAspect = false;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;

    // Labels
    std::string text;
    float fontSize = 0.0f;  // pixels
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    bool shrinkToFit = false;
};

std::vector<UiDrawItem> CollectUiDrawList(const Engine& engine);

}  // namespace engine::ui
