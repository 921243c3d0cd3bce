#include "engine/render/line_renderer.h"

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/strip.h"

namespace engine {

void LineRenderer::Draw(Renderer& renderer, const View& view) {
    if (Points.size() < 2) return;
    std::vector<Vec2> world;
    world.reserve(Points.size() + 1);
    for (Vec2 p : Points) world.push_back(UseWorldSpace ? p : GetObject().TransformPoint(p));
    if (Loop) world.push_back(world.front());

    // Width and colour follow the distance along the line, as the line is drawn.
    DrawTaperedStrip(renderer, view, world, {StartWidth, EndWidth, StartColor, EndColor});
}

}  // namespace engine
