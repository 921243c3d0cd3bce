#include "engine/render/trail_renderer.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/strip.h"

namespace engine {

double TrailRenderer::Now() const {
    const auto& t = GetEngine().GetTime();
    return UseUnscaledTime ? t.unscaledTime : t.time;
}

void TrailRenderer::LateUpdate() {
    double now = Now();
    while (!points_.empty() && now - points_.front().time > Time) points_.pop_front();
    if (!Emitting) return;
    Vec2 at = GetObject().Position();
    if (points_.empty() || Vec2::Distance(points_.back().position, at) >= MinVertexDistance)
        points_.push_back({at, now});
}

void TrailRenderer::Draw(Renderer& renderer, const View& view) {
    std::vector<Vec2> line;  // head first
    line.reserve(points_.size() + 1);
    if (Emitting) line.push_back(GetObject().Position());
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) line.push_back(it->position);
    if (line.size() < 2) return;

    std::vector<float> along(line.size(), 0.0f);
    for (size_t i = 1; i < line.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(line[i - 1], line[i]);
    float total = along.back();
    if (total <= 0.0f) return;

    float ppu = view.PixelsPerUnit();
    std::vector<StripPoint> strip;
    strip.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        float t = along[i] / total;
        float width = StartWidth + (EndWidth - StartWidth) * t;
        strip.push_back({view.WorldToScreen(line[i]), width * ppu * 0.5f,
                         ToSdlColor(Color::Lerp(StartColor, EndColor, t))});
    }
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    AppendStrip(strip, vertices, indices);
    renderer.DrawGeometry(nullptr, vertices, indices);
}

}  // namespace engine
