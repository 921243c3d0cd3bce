/*
 * Moves the content rectangle by drag, glide and edge correction, in the units of its parent.
 * Beginning a drag records where pointer and content were, and each drag event places the content
 * from that pair. LateUpdate measures the content's speed during the drag, then spends it on the
 * glide after the release. Both paths ask Offset how far the content is out of bounds.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine::ui {

namespace {

// Resistance of a drag past the edge: the further out, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
    // With no view size to scale by, the whole overshoot is returned, and OnDrag then follows the
    // pointer without resistance.
    if (viewSize <= 0.0f) return overStretching;
    // In a view of 500, an overshoot of 100 gives about 49.5. The result approaches the view size
    // but never passes it.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from current to target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below valid when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive step, so a long frame cannot
    // blow the spring up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Going from 0 to 10, a result of 12 makes both tests true and snaps to 10; going down, both
    // are false and it snaps too.
    if ((target - current > 0.0f) == (out > target)) {  // never overshoot
        out = target;
        velocity = 0.0f;
    }
    return out;
}

struct Span {
    float min, max;
};

Span AxisOf(const Rect& r, int axis) {
    return axis == 0 ? Span{r.x, r.x + r.w} : Span{r.y, r.y + r.h};
}

Rect ToLocal(const UiPlacement& p, const Rect& world) {
    Vec2 a = p.ToLocal({world.x, world.y}), b = p.ToLocal({world.x + world.w, world.y + world.h});
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void ScrollView::Awake() {
    RectTransform::Require(GetObject());
}

// A drag cut off here does not invoke onEndDrag, because OnEndDrag then finds dragging_ false.
// Clearing hasPrevious_ keeps a move made while disabled from being measured as speed.
void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    hasPrevious_ = false;
}

RectTransform* ScrollView::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Fails when there is no content or its parent has no RectTransform; out is then left untouched
// and callers must not use it.
bool ScrollView::ParentPlacement(UiPlacement& out) const {
    RectTransform* c = content.Get();
    if (!c) return false;
    RectTransform* parent = c->ParentRect();
    if (!parent) return false;
    out = parent->Placement();
    return true;
}

Vec2 ScrollView::ViewSize() const {
    UiPlacement p;
    RectTransform* v = View();
    if (!v || !ParentPlacement(p)) return {};
    Rect r = ToLocal(p, v->WorldRect());
    return {r.w, r.h};
}

Vec2 ScrollView::Offset(Vec2 delta) const {
    if (movementType == MovementType::Unrestricted) return {};
    RectTransform* c = content.Get();
    RectTransform* v = View();
    UiPlacement parent;
    if (!c || !v || !ParentPlacement(parent)) return {};
    Rect contentRect = PlaceChild(parent, *c).WorldRect();
    Rect local = ToLocal(parent, contentRect);
    // The rectangle is already in parent units, the same as anchoredPosition, so delta adds
    // directly.
    local.x += delta.x;
    local.y += delta.y;
    Rect view = ToLocal(parent, v->WorldRect());
    Vec2 offset{};
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        Span cs = AxisOf(local, axis), vs = AxisOf(view, axis);
        float pivot = axis == 0 ? c->pivot.x : c->pivot.y;
        float extra = (vs.max - vs.min) - (cs.max - cs.min);
        if (extra > 0.0f) {  // content smaller than the view: it rests where its pivot puts it
            // Pads the content to the length of the view. With a view of 0 to 500, content at 300
            // to 500 and pivot 1, the padded span is 0 to 500 and no offset results.
            cs.min -= extra * pivot;
            cs.max += extra * (1.0f - pivot);
        }
        // A view of 0 to 500 over content from -700 to 450 gives +50. The content is now at least
        // as long as the view, so only one end can show a gap.
        if (vs.max > cs.max)
            Axis(offset, axis) = vs.max - cs.max;
        else if (vs.min < cs.min)
            Axis(offset, axis) = vs.min - cs.min;
    }
    return offset;
}

void ScrollView::SetContentPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

// dragging_ stays false until the drag begins, so elastic content that is out of bounds still
// springs back while the pointer is held.
void ScrollView::OnInitializePotentialDrag(const PointerEventData&) {
    velocity_ = {};
}

void ScrollView::OnBeginDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    UiPlacement parent;
    if (!c || !ParentPlacement(parent)) return;
    pointerStart_ = parent.ToLocal(data.WorldPosition());
    contentStart_ = c->anchoredPosition;
    dragging_ = true;
    onBeginDrag.Invoke();
}

void ScrollView::OnDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    UiPlacement parent;
    if (!dragging_ || !c || !ParentPlacement(parent)) return;
    // Measured from the start of the drag rather than the last event, so edge corrections do not
    // add up.
    Vec2 position = contentStart_ + (parent.ToLocal(data.WorldPosition()) - pointerStart_);
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    // Offset measures the content where it lies now, so it needs the change and not the new
    // position.
    Vec2 offset = Offset(position - c->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vec2 view = ViewSize();
        // The offset has just put the content on its edge; this lets it out again by the resisted
        // part. Pulled 100 past the edge of a 500 view, it shows about 49.5 beyond.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    // Also covers a drag that OnBeginDrag turned down, so onEndDrag follows only a begun drag.
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke();
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = GetEngine().GetTime().unscaledDeltaTime;
    // The speed measurement below divides by dt.
    if (dt <= 0.0f) return;
    Vec2 offset = Offset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            if (axis == 0 ? !horizontal : !vertical) {
                v = 0.0f;
                continue;
            }
            float& p = Axis(position, axis);
            float off = Axis(offset, axis);
            if (movementType == MovementType::Elastic && off != 0.0f) {
                // The target is the in-bounds position. The spring takes over the glide's
                // velocity, so fast content runs on past the edge before it returns.
                p = SmoothDamp(p, p + off, v, elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed
                // of 1000 is about 367 after half a second.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tested again after the step, because the glide itself may have crossed an edge.
            Vec2 clamp = Offset(position - c->anchoredPosition);
            position += clamp;
            if (clamp.x != 0.0f) velocity_.x = 0.0f;  // stopped by the edge
            if (clamp.y != 0.0f) velocity_.y = 0.0f;
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && hasPrevious_) {
        Vec2 measured = (c->anchoredPosition - previous_) / dt;
        // Blends over several frames so one uneven frame does not decide the throw: a frame of
        // 0.02 s counts for 20%, and one of 0.1 s or more replaces the old value.
        velocity_ = Vec2::Lerp(velocity_, measured, std::min(1.0f, dt * 10.0f));
    }
    // Recorded without a drag too, so the first measurement of a drag spans one frame.
    previous_ = c->anchoredPosition;
    hasPrevious_ = true;
}

}  // namespace engine::ui
