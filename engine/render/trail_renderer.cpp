/*
 * Keeps a queue of timed positions, trimmed and extended in LateUpdate, which Draw lays out from
 * head to tail as one strip.
 */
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
    // Expiry has already run by here, so a trail that stops emitting still shrinks.
    if (!Emitting) return;
    Vec2 at = GetObject().Position();
    if (points_.empty() || Vec2::Distance(points_.back().position, at) >= MinVertexDistance)
        points_.push_back({at, now});
}

void TrailRenderer::Draw(Renderer& renderer, const View& view) {
    std::vector<Vec2> line;  // head first
    line.reserve(points_.size() + 1);
    // The live position leads, because the newest sample can trail the object by nearly
    // MinVertexDistance.
    if (Emitting) line.push_back(GetObject().Position());
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) line.push_back(it->position);
    if (line.size() < 2) return;

    DrawTaperedStrip(renderer, view, line, {StartWidth, EndWidth, StartColor, EndColor});
}

}  // namespace engine
