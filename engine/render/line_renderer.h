// A polyline of some width, its width and colour running from the first point to the last.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/drawable.h"

namespace engine {

class LineRenderer : public Drawable {
  public:
    std::vector<Vec2> Points;
    bool UseWorldSpace = true;  // false: the points are in the object's local space
    bool Loop = false;          // joins the last point back to the first
    float StartWidth = 0.1f;    // world units
    float EndWidth = 0.1f;
    engine::Color StartColor = engine::Color::White();
    engine::Color EndColor = engine::Color::White();

    void SetWidth(float width) { StartWidth = EndWidth = width; }
    void SetColor(engine::Color color) { StartColor = EndColor = color; }

    void Draw(Renderer& renderer, const View& view) override;
};

}  // namespace engine
