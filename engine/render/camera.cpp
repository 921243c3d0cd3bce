/*
 * Keeps a per-engine list of enabled cameras, picks the main one from it, and turns a camera's
 * position and size into a View. Cameras join and leave the list through OnEnable and OnDisable,
 * and Main reads it. The screen and world conversions build a fresh View per call, so they follow
 * the current camera position and screen size.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace engine {

// Each engine keeps its own: a camera of one engine is never another's main camera.
struct EnabledCameraList {
    std::vector<Camera*> cameras;
};

void Camera::OnEnable() {
    GetEngine().EngineState<EnabledCameraList>().cameras.push_back(this);
}

void Camera::OnDisable() {
    auto& cameras = GetEngine().EngineState<EnabledCameraList>().cameras;
    // The list holds raw pointers, so a camera has to be off it before it goes away.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::Main(const Engine& engine) {
    Camera* best = nullptr;
    for (Camera* cam : engine.EngineState<EnabledCameraList>().cameras) {
        if (!cam->IsActiveAndEnabled() || cam->IsDestroying() ||
            cam->GetObject().IsDestroying())
            continue;
        // The list is in enabling order, so the lowest serial decides: turning a camera off and on
        // again does not change which one wins.
        if (!best || cam->Serial() < best->Serial()) best = cam;
    }
    return best;
}

int ScreenWidth(const Engine& engine) {
    const Renderer* r = engine.GetModule<Renderer>();
    return r ? r->Width() : kReferenceScreenWidth;
}

int ScreenHeight(const Engine& engine) {
    const Renderer* r = engine.GetModule<Renderer>();
    return r ? r->Height() : kReferenceScreenHeight;
}

int Camera::PixelWidth() const {
    return ScreenWidth(GetEngine());
}
int Camera::PixelHeight() const {
    return ScreenHeight(GetEngine());
}

View Camera::MakeView(int pixelWidth, int pixelHeight) const {
    View v;
    v.Center = GetObject().Position();
    v.HalfHeight = OrthographicSize;
    v.Width = pixelWidth > 0 ? pixelWidth : 1;
    v.Height = pixelHeight > 0 ? pixelHeight : 1;
    return v;
}

View Camera::MakeView() const {
    return MakeView(PixelWidth(), PixelHeight());
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return MakeView().ScreenToWorld(screen);
}
Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    return MakeView().WorldToScreen(world);
}

}  // namespace engine
