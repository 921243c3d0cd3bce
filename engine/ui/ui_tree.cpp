/*
 * Turns the object tree into root canvases in draw order, a flat list of placed nodes, draw items
 * for the painter, and the topmost object under a point. Two recursions share the same placement
 * and mask rules: one records each node before its children, the other runs that order backwards
 * and stops at the first catch. The root canvases come from the engine's raycaster when it has
 * one, otherwise from a walk of the scene. World coordinates run y up while screen points and draw
 * items run y down, so y is flipped where the two meet.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_raycaster.h"

namespace engine::ui {

namespace {

// Rectangles that do not meet give a zero size instead of a negative one: x ranges 0..10 and
// 20..30 give x 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Touching edges count as overlapping, so a node is dropped only when it lies clearly outside its
// clip; the clip rectangle itself makes the exact cut when painting.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

bool Usable(const Object& o) {
    return o.ActiveInHierarchy() && !o.IsDestroying();
}

// RectTransform and RectMask are final: an exact type test finds the same components as
// GetComponent's dynamic_cast, at a fraction of its cost on objects with many components.
bool HasActiveMask(const Object& o) {
    for (auto& c : o.Components())
        if (c->IsActiveAndEnabled() && typeid(*c) == typeid(RectMask)) return true;
    return false;
}

// The object's RectTransform, as GetComponent<RectTransform>() finds it.
const RectTransform* RectOf(const Object& o) {
    for (auto& c : o.Components())
        if (typeid(*c) == typeid(RectTransform) && !c->IsDestroying())
            return static_cast<const RectTransform*>(c.get());
    return nullptr;
}

// The object's graphics that are active and enabled, in component order, without allocating.
template <class F>
void ForEachGraphic(const Object& o, F&& fn) {
    for (auto& c : o.Components()) {
        // The cheap state test comes before the cast. The cast must be dynamic: it also finds
        // classes derived from Graphic, which an exact typeid test would miss.
        if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) fn(*g);
    }
}

void FindCanvases(Object& o, std::vector<Canvas*>& out) {
    if (!Usable(o)) return;
    if (RectOf(o)) {
        // The top of a UI tree: a canvas root, or a stray rectangle that nothing shows.
        Canvas* c = o.GetComponent<Canvas>();
        if (c && c->IsActiveAndEnabled()) out.push_back(c);
        // The search ends here with or without a canvas. A canvas deeper in this tree is reached
        // by Visit as part of it, so listing it too would draw it twice.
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
    // Stored before the children, so a parent is painted under them, and before the mask test
    // below, so a mask cuts its descendants but not its own object.
    out.push_back(node);
    if (HasActiveMask(o)) {
        // Nested masks narrow the clip: x 0..100 around a mask at 60..160 leaves 60..100. Without
        // an outer mask, clip is only an empty default, and intersecting with it would hide
        // everything.
        clip = clipped ? Intersect(clip, node.worldRect) : node.worldRect;
        clipped = true;
    }
    for (Object* child : o.Children()) {
        if (!Usable(*child)) continue;
        const RectTransform* r = RectOf(*child);
        // The whole subtree is left out with it, even rectangles further down.
        if (!r) continue;  // not part of the UI
        Visit(*child, PlaceChild(placement, *r), clipped, clip, node.rotation, out);
    }
}

// The draw order of Visit run backwards: a node's later siblings and its own children lie above it.
// Only placements are worked out on the way down; an object's graphics are looked at only where the
// point falls inside its rectangle.
Object* VisitTopDown(Object& o, const UiPlacement& placement, bool clipped, const Rect& clip, Vec2 world) {
    const Rect worldRect = placement.WorldRect();
    bool childClipped = clipped;
    Rect childClip = clip;
    if (HasActiveMask(o)) {
        // Kept apart from clip because this object is tested after its children, against the clip
        // it inherited.
        childClip = clipped ? Intersect(clip, worldRect) : worldRect;
        childClipped = true;
    }
    const std::vector<Object*>& children = o.Children();
    for (size_t i = children.size(); i-- > 0;) {
        Object& child = *children[i];
        if (!Usable(child)) continue;
        const RectTransform* r = RectOf(child);
        if (!r) continue;  // not part of the UI
        if (Object* hit = VisitTopDown(child, PlaceChild(placement, *r), childClipped, childClip, world))
            return hit;
    }
    // Tested only after the children, since a child may reach outside its parent's rectangle and
    // still be hit. Under a mask, childClip is what turns such a point away.
    if (!worldRect.Contains(world)) return nullptr;
    if (clipped && !clip.Contains(world)) return nullptr;
    return CatchesPointer(o) ? &o : nullptr;
}

// The result refers either to the raycaster's own list, good until its next call, or to scratch,
// which the caller must keep alive while using it.
const std::vector<Canvas*>& RootCanvasesOf(const Engine& engine, std::vector<Canvas*>& scratch) {
    if (UiRaycaster* r = UiRaycaster::Of(engine)) return r->RootCanvases();
    FindRootCanvases(engine, scratch);
    return scratch;
}

}  // namespace

void FindRootCanvases(const Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (Object* root : engine.RootObjects()) FindCanvases(*root, out);
    // The sort must be stable, as equal orders keep the scene order of the walk: A, B, C with
    // orders 1, 0, 0 become B, C, A.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

bool IsShownRootCanvas(const Canvas& canvas) {
    // The same canvases, in the same cases, as the walk of FindCanvases finds.
    const Object& o = canvas.GetObject();
    if (!canvas.IsActiveAndEnabled() || o.GetComponent<Canvas>() != &canvas) return false;
    if (!Usable(o) || !RectOf(o)) return false;
    // Climbs where FindCanvases descends: an unusable parent or one with a RectTransform would
    // have stopped that walk before it got here. The two must change together.
    for (const Object* a = o.Parent(); a; a = a->Parent())
        if (!Usable(*a) || RectOf(*a)) return false;
    return true;
}

// Colour plays no part, so a fully transparent graphic still catches the pointer although
// CollectUiDrawList leaves it out.
bool CatchesPointer(const Object& object) {
    bool hit = false;
    ForEachGraphic(object, [&hit](Graphic& g) { hit = hit || g.raycastTarget; });
    return hit;
}

Object* RaycastCanvases(const std::vector<Canvas*>& canvases, Vec2 screenSize, Vec2 screenPosition) {
    // Flips the point to y up: on a screen 960 high, y 100 becomes 860.
    const Vec2 world{screenPosition.x, screenSize.y - screenPosition.y};
    // Backwards, because the canvas drawn last lies on top.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas& c = *canvases[i];
        if (Object* hit = VisitTopDown(c.GetObject(), c.Placement(screenSize), false, {}, world)) return hit;
    }
    return nullptr;
}

std::vector<UiNode> CollectUiNodes(const Engine& engine) {
    std::vector<Canvas*> scratch;
    const std::vector<Canvas*>& canvases = RootCanvasesOf(engine, scratch);
    Vec2 screen = UiScreenSize(engine);
    std::vector<UiNode> nodes;
    for (Canvas* c : canvases) {
        UiPlacement p = c->Placement(screen);
        Object& o = c->GetObject();
        // Visit adds the object's own rotation, so starting from its negative cancels it: for a
        // canvas at 30 degrees, -30 + 30 gives 0, and its children start from 0.
        Visit(o, p, false, {}, -o.LocalRotation(), nodes);  // the canvas itself does not turn
    }
    return nodes;
}

Object* RaycastUi(const Engine& engine, Vec2 screenPosition) {
    if (UiRaycaster* r = UiRaycaster::Of(engine)) return r->Raycast(screenPosition);
    std::vector<Canvas*> canvases;
    FindRootCanvases(engine, canvases);
    return RaycastCanvases(canvases, UiScreenSize(engine), screenPosition);
}

bool IsPointerOverUI(const Engine& engine, int pointerId) {
    if (UiRaycaster* r = UiRaycaster::Of(engine)) return r->PointerHit(pointerId) != nullptr;
    const Input* input = engine.GetModule<Input>();
    if (!input) return false;
    const PointerState& p = input->Pointer(pointerId);
    if (!p.present) return false;
    return RaycastUi(engine, p.position) != nullptr;
}

std::vector<UiDrawItem> CollectUiDrawList(const Engine& engine) {
    float screenHeight = UiScreenSize(engine).y;
    // Besides the flip, the corner moves from the bottom edge to the top one: y 100 with height 50
    // on a 960 screen becomes 810.
    auto toScreen = [screenHeight](const Rect& w) { return Rect{w.x, screenHeight - (w.y + w.h), w.w, w.h}; };
    std::vector<UiDrawItem> items;
    for (const UiNode& n : CollectUiNodes(engine)) {
        if (n.clipped && !Overlaps(n.clip, n.worldRect)) continue;
        ForEachGraphic(*n.object, [&](Graphic& g) {
            // Leaves only this graphic out; the object's other graphics are still visited.
            if (g.DrawColor().a <= 0.0f) return;
            UiDrawItem item;
            // The graphic writes its part first, and the shared fields below are then set over it
            // from the node. The font size is the exception: it is scaled, so it has to be filled
            // in by now.
            g.FillDrawItem(item);
            item.color = g.DrawColor();
            item.objectId = n.object->Id();
            item.screenRect = toScreen(n.worldRect);
            item.rotation = n.rotation;
            item.pivot = {n.placement.origin.x, screenHeight - n.placement.origin.y};
            item.clipped = n.clipped;
            if (n.clipped) item.clipRect = toScreen(n.clip);
            // The absolute value keeps the size positive under a mirrored scale: size 20 at scale
            // -1.5 becomes 30.
            if (item.kind == UiDrawKind::Label) item.fontSize *= std::fabs(n.placement.scale.y);
            items.push_back(std::move(item));
        });
    }
    return items;
}

}  // namespace engine::ui
