// Fits an orthographic camera to the screen so that the reference width stays in view on screens
// narrower than the reference aspect; on wider screens the camera keeps ySize. Fitted once before
// the first frame, then again in any frame that finds the screen size changed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"

namespace TesselLib::Engine {

class OrthographicCameraScaler : public engine::Component {
  public:
    engine::Camera* Cam() const { return cam.Get(); }
    void SetCam(engine::Camera* camera) { cam = engine::WeakOf(camera); }
    int ReferenceWidth() const { return referenceWidth; }
    void SetReferenceWidth(int width) { referenceWidth = width; }
    int ReferenceHeight() const { return referenceHeight; }
    void SetReferenceHeight(int height) { referenceHeight = height; }
    float YSize() const { return ySize; }
    void SetYSize(float size) { ySize = size; }
    // The screen size of the last fit (0 x 0 before any).
    int PrevWidth() const { return prevWidth; }
    int PrevHeight() const { return prevHeight; }

    // The defaults of a scaler newly added to an object: that object's camera, and its current
    // orthographic size as ySize.
    void Reset();

  protected:
    struct ScreenSize {
        int width = 0;
        int height = 0;
    };
    // The screen in pixels, as the platform reports it.
    virtual ScreenSize Screen() const;

    void Start() override;
    void Update() override;

  private:
    void UpdateSize();

    engine::Weak<engine::Camera> cam;
    int referenceWidth = 1080;
    int referenceHeight = 1920;
    float ySize = 5.0f;
    int prevWidth = 0;
    int prevHeight = 0;
};

}  // namespace TesselLib::Engine
