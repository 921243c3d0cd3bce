#include "lib/engine/orthographic_camera_scaler.h"

#include <stdexcept>

#include "engine/core/object.h"

namespace TesselLib::Engine {

void OrthographicCameraScaler::Reset() {
    engine::Camera* own = GetComponent<engine::Camera>();
    cam = engine::WeakOf(own);
    if (own) ySize = own->OrthographicSize;
}

void OrthographicCameraScaler::Start() {
    UpdateSize();
}

void OrthographicCameraScaler::Update() {
    const engine::Engine& e = GetEngine();
    if (engine::ScreenWidth(e) != prevWidth || engine::ScreenHeight(e) != prevHeight) UpdateSize();
}

void OrthographicCameraScaler::UpdateSize() {
    engine::Camera* camera = cam.Get();
    if (!camera) throw std::runtime_error("null camera");
    if (!camera->Orthographic) throw std::runtime_error("camera is not orthographic");
    const engine::Engine& e = GetEngine();
    int width = engine::ScreenWidth(e);
    int height = engine::ScreenHeight(e);
    float screenAspect = float(width) / float(height);
    float referenceAspect = float(referenceWidth) / float(referenceHeight);
    camera->OrthographicSize =
        screenAspect >= referenceAspect ? ySize : ySize * referenceAspect / screenAspect;
    prevWidth = width;
    prevHeight = height;
}

}  // namespace TesselLib::Engine
