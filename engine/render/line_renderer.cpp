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
    std::vector<float> along(world.size(), 0.0f);
    for (size_t i = 1; i < world.size(); ++i)
        along[i] = along[i - 1] + Vec2::Distance(world[i - 1], world[i]);
    float total = along.back() > 0.0f ? along.back() : 1.0f;

    float ppu = view.PixelsPerUnit();
    std::vector<StripPoint> strip;
    strip.reserve(world.size());
    for (size_t i = 0; i < world.size(); ++i) {
        float t = along[i] / total;
        float width = StartWidth + (EndWidth - StartWidth) * t;
        strip.push_back({view.WorldToScreen(world[i]), width * ppu * 0.5f,
                         ToSdlColor(Color::Lerp(StartColor, EndColor, t))});
    }
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    AppendStrip(strip, vertices, indices);
    renderer.DrawGeometry(nullptr, vertices, indices);
}

}  // namespace engine
