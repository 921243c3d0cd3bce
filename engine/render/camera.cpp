#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

void FindCamera(const Object& o, Camera*& best) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    for (auto& c : o.Components()) {
        auto* cam = dynamic_cast<Camera*>(c.get());
        if (cam && cam->IsActiveAndEnabled() && !cam->IsDestroying() &&
            (!best || cam->Serial() < best->Serial()))
            best = cam;
    }
    for (const Object* child : o.Children()) FindCamera(*child, best);
}

}  // namespace

Camera* Camera::Main(const Engine& engine) {
    Camera* best = nullptr;
    for (const Object* root : engine.RootObjects()) FindCamera(*root, best);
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
