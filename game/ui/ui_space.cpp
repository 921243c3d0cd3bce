/*
 * Maps points both ways between the world and the UI by way of the main camera's pixels. Each
 * direction rescales between the camera's size and the UI's and flips y, and the two must stay
 * exact inverses. The object helpers choose between plain UI coordinates and this mapping.
 */
#include "game/ui/ui_space.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

// The camera draws into the renderer's output; the UI lays out for the input's screen. They agree
// on a device, but a test or an offscreen capture may size them apart.
engine::Vec2 CameraToUiScale(const engine::Engine& e, const engine::Camera& camera) {
    const engine::Vec2 ui = engine::ui::UiScreenSize(e);
    const float w = float(camera.PixelWidth()), h = float(camera.PixelHeight());
    // A UI 1000 high over a camera 500 high gives 2. A camera side of 0 gives 1 and avoids the
    // division.
    return {w > 0 ? ui.x / w : 1.0f, h > 0 ? ui.y / h : 1.0f};
}

}  // namespace

engine::Vec2 WorldToUiPoint(const engine::Engine& e, engine::Vec2 world) {
    const engine::Camera* camera = engine::Camera::Main(e);
    if (!camera) return world;
    const engine::Vec2 screen = camera->WorldToScreenPoint(world);
    const engine::Vec2 k = CameraToUiScale(e, *camera);
    const engine::Vec2 ui = engine::ui::UiScreenSize(e);
    // Camera pixels count y down from the top. With a height of 1000 and a scale of 2, a screen y
    // of 100 becomes 1000 - 200 = 800.
    return {screen.x * k.x, ui.y - screen.y * k.y};
}

engine::Vec2 UiToWorldPoint(const engine::Engine& e, engine::Vec2 point) {
    const engine::Camera* camera = engine::Camera::Main(e);
    if (!camera) return point;
    const engine::Vec2 k = CameraToUiScale(e, *camera);
    const engine::Vec2 ui = engine::ui::UiScreenSize(e);
    // Undoes the mapping above: (1000 - 800) / 2 = 100. The scale is 0 when the UI has no size,
    // hence the checks.
    const engine::Vec2 screen{k.x != 0 ? point.x / k.x : 0.0f, k.y != 0 ? (ui.y - point.y) / k.y : 0.0f};
    return camera->ScreenToWorldPoint(screen);
}

engine::Vec2 UiPositionOf(const engine::Object& object) {
    // A rect without a parent rect is treated as a world object, here and in SetUiPosition alike.
    if (auto* rect = object.GetComponent<engine::ui::RectTransform>(); rect && rect->ParentRect())
        return rect->WorldPosition();
    return WorldToUiPoint(object.GetEngine(), object.Position());
}

void SetUiPosition(engine::Object& object, engine::Vec2 point) {
    if (auto* rect = object.GetComponent<engine::ui::RectTransform>(); rect && rect->ParentRect()) {
        rect->SetWorldPosition(point);
        return;
    }
    object.SetPosition(UiToWorldPoint(object.GetEngine(), point));
}

}  // namespace game
