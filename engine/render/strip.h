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

}  // namespace engine
