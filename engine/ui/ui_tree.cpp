#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_draw.h"

namespace engine::ui {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

bool Usable(const Object& o) {
    return o.ActiveInHierarchy() && !o.IsDestroying();
}

bool HasActiveMask(const Object& o) {
    for (auto& c : o.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<RectMask*>(c.get())) return true;
    return false;
}

// The object's graphics that are active and enabled, in component order, without allocating.
template <class F>
void ForEachGraphic(const Object& o, F&& fn) {
    for (auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) fn(*g);
    }
}

void FindCanvases(Object& o, std::vector<Canvas*>& out) {
    if (!Usable(o)) return;
    if (o.GetComponent<RectTransform>()) {
        // The top of a UI tree: a canvas root, or a stray rectangle that nothing shows.
        Canvas* c = o.GetComponent<Canvas>();
        if (c && c->IsActiveAndEnabled()) out.push_back(c);
        return;
    }
    for (Object* child : o.Children()) FindCanvases(*child, out);
}

void Visit(Object& o, const UiPlacement& placement, bool clipped, Rect clip, float rotation,
           std::vector<UiNode>& out) {
    UiNode node;
    node.object = &o;
    node.placement = placement;
    node.worldRect = placement.WorldRect();
    node.clipped = clipped;
    node.clip = clip;
    node.rotation = rotation + o.LocalRotation();
    out.push_back(node);
    if (HasActiveMask(o)) {
        clip = clipped ? Intersect(clip, node.worldRect) : node.worldRect;
        clipped = true;
    }
    for (Object* child : o.Children()) {
        if (!Usable(*child)) continue;
        RectTransform* r = child->GetComponent<RectTransform>();
        if (!r) continue;  // not part of the UI
        Visit(*child, PlaceChild(placement, *r), clipped, clip, node.rotation, out);
    }
}

}  // namespace

std::vector<UiNode> CollectUiNodes(const Engine& engine) {
    std::vector<Canvas*> canvases;
    for (Object* root : engine.RootObjects()) FindCanvases(*root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    Vec2 screen = UiScreenSize(engine);
    std::vector<UiNode> nodes;
    for (Canvas* c : canvases) {
        UiPlacement p = c->Placement(screen);
        Object& o = c->GetObject();
        Visit(o, p, false, {}, -o.LocalRotation(), nodes);  // the canvas itself does not turn
    }
    return nodes;
}

Object* RaycastUi(const Engine& engine, Vec2 screenPosition) {
    Vec2 world{screenPosition.x, UiScreenSize(engine).y - screenPosition.y};
    std::vector<UiNode> nodes = CollectUiNodes(engine);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->worldRect.Contains(world)) continue;
        if (it->clipped && !it->clip.Contains(world)) continue;
        bool hit = false;
        ForEachGraphic(*it->object, [&hit](Graphic& g) { hit = hit || g.raycastTarget; });
        if (hit) return it->object;
    }
    return nullptr;
}

bool IsPointerOverUI(const Engine& engine, int pointerId) {
    const Input* input = engine.GetModule<Input>();
    if (!input) return false;
    const PointerState& p = input->Pointer(pointerId);
    if (!p.present) return false;
    return RaycastUi(engine, p.position) != nullptr;
}

std::vector<UiDrawItem> CollectUiDrawList(const Engine& engine) {
    float screenHeight = UiScreenSize(engine).y;
    auto toScreen = [screenHeight](const Rect& w) { return Rect{w.x, screenHeight - (w.y + w.h), w.w, w.h}; };
    std::vector<UiDrawItem> items;
    for (const UiNode& n : CollectUiNodes(engine)) {
        if (n.clipped && !Overlaps(n.clip, n.worldRect)) continue;
        ForEachGraphic(*n.object, [&](Graphic& g) {
            if (g.DrawColor().a <= 0.0f) return;
            UiDrawItem item;
            g.FillDrawItem(item);
            item.color = g.DrawColor();
            item.objectId = n.object->Id();
            item.screenRect = toScreen(n.worldRect);
            item.rotation = n.rotation;
            item.pivot = {n.placement.origin.x, screenHeight - n.placement.origin.y};
            item.clipped = n.clipped;
            if (n.clipped) item.clipRect = toScreen(n.clip);
            if (item.kind == UiDrawKind::Label) item.fontSize *= std::fabs(n.placement.scale.y);
            items.push_back(std::move(item));
        });
    }
    return items;
}

}  // namespace engine::ui
