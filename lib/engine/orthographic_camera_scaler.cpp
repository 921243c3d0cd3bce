/*
 * Start fits the camera once, and Update refits it when the screen size differs from the one
 * stored by the last completed fit. Both go through UpdateSize, which throws when the camera is
 * gone or not orthographic.
 */
#include "lib/engine/orthographic_camera_scaler.h"

#include <stdexcept>

#include "engine/core/object.h"

namespace TesselLib::Engine {

void OrthographicCameraScaler::Reset() {
    engine::Camera* own = GetComponent<engine::Camera>();
    cam = engine::WeakOf(own);
    if (own) ySize = own->OrthographicSize;
}

OrthographicCameraScaler::ScreenSize OrthographicCameraScaler::Screen() const {
    const engine::Engine& e = GetEngine();
    return {engine::ScreenWidth(e), engine::ScreenHeight(e)};
}

void OrthographicCameraScaler::Start() {
    UpdateSize();
}

void OrthographicCameraScaler::Update() {
    const ScreenSize screen = Screen();
    if (screen.width != prevWidth || screen.height != prevHeight) UpdateSize();
}

void OrthographicCameraScaler::UpdateSize() {
    engine::Camera* camera = cam.Get();
    if (!camera) throw std::runtime_error("null camera");
    if (!camera->Orthographic) throw std::runtime_error("camera is not orthographic");
    const ScreenSize screen = Screen();
    const int width = screen.width;
    const int height = screen.height;
    // A minimised window may report no size: keep the last fit, and fit again once it has one.
    if (width <= 0 || height <= 0) return;
    float screenAspect = float(width) / float(height);
    float referenceAspect = float(referenceWidth) / float(referenceHeight);
    // Visible width follows size times aspect, so a narrower screen needs a larger size. With
    // ySize 5 and 1080 x 1920 as reference, a 1080 x 2400 screen has aspect 0.45 against 0.5625
    // and gets 6.25.
    camera->OrthographicSize =
        screenAspect >= referenceAspect ? ySize : ySize * referenceAspect / screenAspect;
    prevWidth = width;
    prevHeight = height;
}

}  // namespace TesselLib::Engine
