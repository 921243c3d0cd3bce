// The mapping between world and screen for one frame: an orthographic view centred on the camera.
// World y grows upward; screen y grows downward in pixels from the top-left corner.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct View {
    Vec2 Center{};
    float HalfHeight = 5.0f;  // world units from the centre to the top edge
    int Width = 1;            // pixels
    int Height = 1;

    float PixelsPerUnit() const { return HalfHeight > 0.0f ? float(Height) / (2.0f * HalfHeight) : 1.0f; }
    Vec2 WorldToScreen(Vec2 world) const {
        float ppu = PixelsPerUnit();
        return {Width * 0.5f + (world.x - Center.x) * ppu, Height * 0.5f - (world.y - Center.y) * ppu};
    }
    Vec2 ScreenToWorld(Vec2 screen) const {
        float ppu = PixelsPerUnit();
        return {Center.x + (screen.x - Width * 0.5f) / ppu, Center.y - (screen.y - Height * 0.5f) / ppu};
    }
    // The visible world rectangle (x, y = lower-left corner).
    Rect WorldBounds() const {
        float halfW = HalfHeight * float(Width) / float(Height);
        return {Center.x - halfW, Center.y - HalfHeight, 2.0f * halfW, 2.0f * HalfHeight};
    }
};

}  // namespace engine
