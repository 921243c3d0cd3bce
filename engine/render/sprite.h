// A sprite names a picture under the assets root (normally an SVG, rasterised at the size it is
// drawn at) and says how big it is in the world. It is a plain value: copying one is cheap, and the
// renderer's sprite cache turns it into textures on demand.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

struct Sprite {
    std::string Path;              // relative to the assets root, or absolute
    float PixelsPerUnit = 100.0f;  // native pixels per world unit
    Vec2 Pivot{0.5f, 0.5f};        // the point placed at the transform's position, (0,0) bottom-left

    Sprite() = default;
    Sprite(std::string path, float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f})
        : Path(std::move(path)), PixelsPerUnit(pixelsPerUnit), Pivot(pivot) {}
    Sprite(const char* path) : Path(path ? path : "") {}

    explicit operator bool() const { return !Path.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
