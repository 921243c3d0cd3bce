// Ribbons along polylines in screen space, for lines and trails: two vertices per point, mitred at
// the bends (the mitre is capped so sharp turns do not spike).
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/math.h"

namespace engine {

struct StripPoint {
    Vec2 Position;    // screen pixels
    float HalfWidth;  // pixels
    SDL_Color Color;
};

// Appends the ribbon's triangles; points closer than half a pixel to the previous one are skipped.
// Fewer than two distinct points draw nothing.
void AppendStrip(const std::vector<StripPoint>& points, std::vector<SDL_Vertex>& vertices,
                 std::vector<int>& indices);

class Renderer;
struct View;

// Width and colour of a ribbon, from its first point to its last, by distance along it.
struct StripTaper {
    float StartWidth = 0.1f;  // world units
    float EndWidth = 0.1f;
    Color StartColor = Color::White();
    Color EndColor = Color::White();
};

// Draws a ribbon through world points; a line of no length draws nothing.
void DrawTaperedStrip(Renderer& renderer, const View& view, const std::vector<Vec2>& world,
                      const StripTaper& taper);

}  // namespace engine
