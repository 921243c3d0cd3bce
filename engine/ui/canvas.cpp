/*
 * Works out how many pixels one layout unit takes and places the canvas rectangle on the screen
 * with it. Placement and Size both go through ScaleFactor, so they agree for the same screen.
 * Enabled canvases register with the engine's raycaster, and disabling takes them out again.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_raycaster.h"

namespace engine::ui {

float CanvasScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float matchWidthOrHeight) {
    // A size of zero or less gives scale 1, which keeps the logarithms here and the division in
    // Placement defined.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    float rw = screen.x / reference.x, rh = screen.y / reference.y;
    if (mode == ScreenMatchMode::Expand) return std::min(rw, rh);
    float t = Clamp01(matchWidthOrHeight);
    // Ratios 2 and 0.5 at t = 0.5 cancel out to 1; a plain average would give 1.25.
    return std::exp(std::log(rw) * (1.0f - t) + std::log(rh) * t);
}

Vec2 UiScreenSize(const Engine& engine) {
    if (const Input* input = engine.GetModule<Input>()) return input->ScreenSize();
    return kReferenceResolution;
}

float Canvas::ScaleFactor(Vec2 screen) const {
    return CanvasScaleFactor(screen, referenceResolution, matchMode, matchWidthOrHeight);
}

float Canvas::ScaleFactor() const {
    return ScaleFactor(UiScreenSize(GetEngine()));
}

UiPlacement Canvas::Placement(Vec2 screen) const {
    float scale = ScaleFactor(screen);
    UiPlacement p;
    p.origin = screen * 0.5f;
    p.scale = {scale, scale};
    // With the defaults, a 540 x 1200 screen scales by 0.5 (the smaller of 0.5 and 0.625), so the
    // canvas is 1080 x 2400 units.
    Vec2 size = screen / scale;
    p.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    return p;
}

Vec2 Canvas::Size() const {
    Rect r = Placement(UiScreenSize(GetEngine())).local;
    return {r.w, r.h};
}

void Canvas::Awake() {
    RectTransform::Require(GetObject());
}

void Canvas::OnEnable() {
    if (UiRaycaster* r = UiRaycaster::Of(GetEngine())) r->Register(*this);
}

void Canvas::OnDisable() {
    if (UiRaycaster* r = UiRaycaster::Of(GetEngine())) r->Unregister(*this);
}

Canvas& CreateCanvas(Engine& engine, std::string name, int sortOrder) {
    Object& o = engine.CreateObject(std::move(name));
    o.AddComponent<RectTransform>();
    Canvas& c = o.AddComponent<Canvas>();
    c.sortOrder = sortOrder;
    return c;
}

}  // namespace engine::ui
