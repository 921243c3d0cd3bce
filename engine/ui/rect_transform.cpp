/*
 * Finds where a rectangle lies by climbing to the top of its UI tree, then placing each rectangle
 * inside its parent's on the way back down. Nothing is cached, so every size or position query
 * repeats the climb and sees the fields as they are now. The setters work backwards from the
 * parent's placement at the time of the call.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Rect UiPlacement::WorldRect() const {
    Vec2 a = ToWorld({local.x, local.y});
    Vec2 b = ToWorld({local.x + local.w, local.y + local.h});
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

UiPlacement PlaceChild(const UiPlacement& parent, const RectTransform& child) {
    Vec2 pmin{parent.local.x, parent.local.y};
    Vec2 psize{parent.local.w, parent.local.h};
    Vec2 aMin = pmin + Mul(child.anchorMin, psize);
    Vec2 aMax = pmin + Mul(child.anchorMax, psize);
    // With a parent spanning -100 to 100, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the width
    // is 200 - 20 = 180, the pivot lands at 0 and the local span is -90 to 90.
    Vec2 size = (aMax - aMin) + child.sizeDelta;
    Vec2 pivotLocal = aMin + Mul(aMax - aMin, child.pivot) + child.anchoredPosition;
    UiPlacement out;
    out.origin = parent.ToWorld(pivotLocal);
    out.scale = Mul(parent.scale, child.GetObject().LocalScale());
    out.local = {-size.x * child.pivot.x, -size.y * child.pivot.y, size.x, size.y};
    return out;
}

RectTransform* RectTransform::ParentRect() const {
    Object* parent = GetObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// The climb ends at the first parent object without a RectTransform, even if there are canvases
// above it.
Canvas* RectTransform::RootCanvas() const {
    const RectTransform* top = this;
    while (RectTransform* p = top->ParentRect()) top = p;
    return top->GetComponent<Canvas>();
}

UiPlacement RectTransform::Placement() const {
    // The parent is tested first, so a canvas below another rectangle is placed like an ordinary
    // child.
    if (RectTransform* parent = ParentRect()) return PlaceChild(parent->Placement(), *this);
    Vec2 screen = UiScreenSize(GetEngine());
    if (Canvas* canvas = GetComponent<Canvas>()) return canvas->Placement(screen);
    // A tree without a canvas is laid out as if a default canvas held it.
    float scale = CanvasScaleFactor(screen, kReferenceResolution, ScreenMatchMode::Expand, 0.0f);
    UiPlacement screenFrame;
    screenFrame.origin = screen * 0.5f;
    screenFrame.scale = {scale, scale};
    // At scale 0.5 a 540 x 960 screen is 1080 x 1920 units, centred on the origin.
    Vec2 size = screen / scale;
    screenFrame.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    return PlaceChild(screenFrame, *this);
}

Vec2 RectTransform::Size() const {
    Rect r = LocalRect();
    return {r.w, r.h};
}

Rect RectTransform::ScreenRect() const {
    Rect w = WorldRect();
    float screenHeight = UiScreenSize(GetEngine()).y;
    // Flips y: on a 1000 pixel high screen, a rectangle 50 high with its bottom at 100 gets a top
    // of 850.
    return {w.x, screenHeight - (w.y + w.h), w.w, w.h};
}

void RectTransform::SetWorldPosition(Vec2 world) {
    RectTransform* parent = ParentRect();
    if (!parent) return;
    UiPlacement p = parent->Placement();
    Vec2 now = PlaceChild(p, *this).origin;
    Vec2 d = world - now;
    // Pixels become parent units: 30 pixels at scale 2 move it by 15. An axis of zero scale stays
    // put.
    anchoredPosition +=
        Vec2{p.scale.x != 0 ? d.x / p.scale.x : 0.0f, p.scale.y != 0 ? d.y / p.scale.y : 0.0f};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 parentSize{0.0f, 0.0f};
    if (RectTransform* parent = ParentRect()) parentSize = parent->Size();
    // For a width of 150 on anchors 0 to 1 in a parent 200 wide, sizeDelta.x becomes -50. Without
    // a parent it is the size itself.
    sizeDelta = size - Mul(anchorMax - anchorMin, parentSize);
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

RectTransform& RectTransform::Require(Object& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

RectTransform& CreateUiObject(Object& parent, std::string name) {
    Object& o = parent.GetEngine().CreateObject(std::move(name), &parent);
    return o.AddComponent<RectTransform>();
}

}  // namespace engine::ui
