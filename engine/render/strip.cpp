/*
 * Turns polylines into triangle ribbons. DrawTaperedStrip measures the line in world units, gives
 * each point a screen position, half-width and colour, and passes them to AppendStrip, which
 * builds the vertices and indices for a single geometry draw.
 */
#include "engine/render/strip.h"

#include "engine/render/renderer.h"
#include "engine/render/view.h"

namespace engine {

namespace {
Vec2 Perp(Vec2 v) {
    return {-v.y, v.x};
}
}  // namespace

void AppendStrip(const std::vector<StripPoint>& input, std::vector<SDL_Vertex>& vertices,
                 std::vector<int>& indices) {
    std::vector<StripPoint> pts;
    pts.reserve(input.size());
    // Distance is measured from the last point kept, not the last one read, so many tiny steps
    // still add up to a new point. 0.25 is half a pixel squared.
    for (const auto& p : input)
        if (pts.empty() || (p.Position - pts.back().Position).SqrLength() >= 0.25f) pts.push_back(p);
    const size_t n = pts.size();
    if (n < 2) return;

    // Indices start after the vertices already present, so several ribbons can share the same
    // buffers.
    const int base = int(vertices.size());
    for (size_t i = 0; i < n; ++i) {
        Vec2 in = i > 0 ? (pts[i].Position - pts[i - 1].Position).Normalized() : Vec2{};
        Vec2 out = i + 1 < n ? (pts[i + 1].Position - pts[i].Position).Normalized() : Vec2{};
        float hw = pts[i].HalfWidth;
        Vec2 offset;
        if (i == 0) {
            offset = Perp(out) * hw;
        } else if (i + 1 == n) {
            offset = Perp(in) * hw;
        } else {
            Vec2 tangent = (in + out).Normalized();
            // The two directions cancel out and leave no tangent; taking the incoming one gives a
            // plain square edge of normal width.
            if (tangent.SqrLength() < 1e-6f) tangent = in;  // a full turn back
            Vec2 miter = Perp(tangent);
            float cosHalf = Vec2::Dot(miter, Perp(in));
            // Dividing by the cosine of half the turn keeps the ribbon's width even through the
            // bend: at 90 degrees a half-width of 4 becomes about 5.66. From 120 degrees on it
            // stays at twice the half-width.
            float len = cosHalf > 0.5f ? hw / cosHalf : hw * 2.0f;
            offset = miter * len;
        }
        Vec2 a = pts[i].Position + offset, b = pts[i].Position - offset;
        vertices.push_back({{a.x, a.y}, pts[i].Color, {0, 0}});
        vertices.push_back({{b.x, b.y}, pts[i].Color, {0, 0}});
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        int v = base + int(i) * 2;
        indices.insert(indices.end(), {v, v + 1, v + 2, v + 1, v + 3, v + 2});
    }
}

void DrawTaperedStrip(Renderer& renderer, const View& view, const std::vector<Vec2>& world,
                      const StripTaper& taper) {
    if (world.size() < 2) return;
    std::vector<float> along(world.size(), 0.0f);
    for (size_t i = 1; i < world.size(); ++i)
        along[i] = along[i - 1] + Vec2::Distance(world[i - 1], world[i]);
    const float total = along.back();
    if (total <= 0.0f) return;

    const float ppu = view.PixelsPerUnit();
    std::vector<StripPoint> strip;
    strip.reserve(world.size());
    for (size_t i = 0; i < world.size(); ++i) {
        // Going by distance keeps unevenly spaced points from skewing the taper: for points at 0,
        // 1 and 4 units, the middle one gets t = 0.25, so a width going from 0.2 to 0.1 is 0.175
        // there.
        float t = along[i] / total;
        float width = taper.StartWidth + (taper.EndWidth - taper.StartWidth) * t;
        strip.push_back({view.WorldToScreen(world[i]), width * ppu * 0.5f,
                         ToSdlColor(Color::Lerp(taper.StartColor, taper.EndColor, t))});
    }
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    AppendStrip(strip, vertices, indices);
    renderer.DrawGeometry(nullptr, vertices, indices);
}

}  // namespace engine
