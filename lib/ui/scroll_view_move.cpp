/*
 * Turns a target rectangle into a bounded shift of the scroll content along one axis, applied at
 * once or as a glide. The public requests all end in Move, which gets the shift from Distance,
 * stops whatever is already moving the content, then sets the position or starts Tween. Viewport,
 * content and target are compared as ranges in world units, so layout-unit offsets are scaled
 * first.
 */
#include "lib/ui/scroll_view_move.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

float ScrollViewMove::Range::Clamp(float value) const {
    // std::clamp needs ordered bounds, so a range with Max below Min collapses to Min.
    return std::clamp(value, Min, std::max(Min, Max));
}

engine::Rect ScrollViewMove::GetWorldRect(const engine::ui::RectTransform& element) {
    return element.WorldRect();
}

ScrollViewMove::Range ScrollViewMove::RectToRange(const engine::Rect& r) const {
    if (direction == Direction::Horizontal) return {r.x, r.x + r.w};
    // A rectangle at y 100 with height 50 becomes -150 to -100, its top edge first.
    return {-(r.y + r.h), -r.y};
}

engine::ui::RectTransform* ScrollViewMove::Viewport() const {
    engine::ui::ScrollView* view = scrollRect.Get();
    if (!view) return nullptr;
    if (engine::ui::RectTransform* v = view->viewport.Get()) return v;
    // Without a viewport of its own, the scroll view's own rectangle is the window.
    return view->GetComponent<engine::ui::RectTransform>();
}

float ScrollViewMove::Distance(const engine::Rect& target, const Options& options) const {
    engine::ui::ScrollView* view = scrollRect.Get();
    engine::ui::RectTransform* content = view ? view->content.Get() : nullptr;
    engine::ui::RectTransform* viewport = Viewport();
    if (!content || !viewport) return 0.0f;
    const Range v = RectToRange(viewport->WorldRect());
    const engine::Rect contentWorld = content->WorldRect();
    const Range c = RectToRange(contentWorld);
    const Range t = RectToRange(target);
    const engine::Vec2 layoutSize = content->Size();
    const float worldSize = direction == Direction::Horizontal ? contentWorld.w : contentWorld.h;
    const float layout = direction == Direction::Horizontal ? layoutSize.x : layoutSize.y;
    // Content 2000 units long drawn 1000 long gives 0.5, so an Offset of 20 becomes 10 world
    // units; a zero layout length would divide by zero.
    const float scale = layout != 0.0f ? worldSize / layout : 1.0f;
    const float offset = scale * options.Offset;

    float f = 0.0f;
    switch (options.Align) {
        case Align::AlignMin:
            f = v.Min - t.Min + offset;
            break;
        case Align::AlignMiddle:
            f = v.Middle() - t.Middle() + offset;
            break;
        case Align::AlignMax:
            f = v.Max - t.Max - offset;
            break;
        case Align::MinMoveJustShowing: {
            const bool inMin = t.Min >= v.Min + offset;
            const bool inMax = t.Max <= v.Max - offset;
            // The flags differ only when one end sticks out: in a view 0 to 100, a target at 120
            // to 150 fails inMax alone and moves by -50.
            if (inMin == inMax)
                f = 0.0f;  // inside already, or larger than the view on both sides
            else if (!inMin)
                f = v.Min - t.Min + offset;
            else
                f = v.Max - t.Max - offset;
            break;
        }
        default:
            throw std::out_of_range("ScrollViewMove: unknown Align " + std::to_string(int(options.Align)));
    }
    // Never uncover space beyond the content's ends.
    if (f < v.Max - c.Max)
        f = v.Max - c.Max;
    else if (f > v.Min - c.Min)
        f = v.Min - c.Min;
    return f;
}

void ScrollViewMove::Move(const engine::Rect& target, const Options& options, bool allowTween) {
    engine::ui::ScrollView* view = scrollRect.Get();
    engine::ui::RectTransform* content = view ? view->content.Get() : nullptr;
    if (!content || !Viewport()) {
        engine::log::ErrorF("ui", "{}: no scroll view with a content to move",
                            engine::DescribeComponent(*this));
        return;
    }
    const float f = Distance(target, options);
    // A glide left running would keep writing positions computed from its old start, overriding
    // this move.
    tween.Stop();
    view->StopMovement();
    // Range values grow downward but world y grows upward, so the vertical shift changes sign.
    const engine::Vec2 distance =
        direction == Direction::Horizontal ? engine::Vec2{f, 0.0f} : engine::Vec2{0.0f, -f};
    // Zero, negative and vanishingly small times move at once, which also keeps Tween from
    // dividing by zero.
    if (allowTween && options.TweenTime > std::numeric_limits<float>::min()) {
        MoveTween(*content, distance, options.TweenTime);
        return;
    }
    content->SetWorldPosition(content->WorldPosition() + distance);
}

void ScrollViewMove::MoveTo(const engine::ui::RectTransform& element, Options options) {
    Move(GetWorldRect(element), options, true);
}

void ScrollViewMove::MoveTo(std::function<engine::Rect()> rect, Options options) {
    if (!rect) return;
    StartRoutine(MoveAfterFrame(std::move(rect), options));
}

void ScrollViewMove::MoveNow(engine::Rect worldRect, Options options) {
    Move(worldRect, options, false);
}

engine::Routine ScrollViewMove::MoveAfterFrame(std::function<engine::Rect()> rect, Options options) {
    // The rectangle is asked for only after the wait, so it reflects the layout of the later
    // frame.
    co_await engine::NextFrame{};
    Move(rect(), options, true);
}

void ScrollViewMove::MoveTween(engine::ui::RectTransform& content, engine::Vec2 distance, float tweenTime) {
    // The handle is kept so that the next Move can stop this glide.
    tween = StartRoutine(Tween(engine::WeakOf(&content), distance, tweenTime));
}

engine::Routine ScrollViewMove::Tween(engine::Weak<engine::ui::RectTransform> content, engine::Vec2 distance,
                                      float tweenTime) {
    engine::ui::RectTransform* c = content.Get();
    if (!c) co_return;
    const engine::Vec2 start = c->WorldPosition();
    float t = 0.0f;
    while (true) {
        co_await engine::NextFrame{};
        // Looked up again after every wait, since the content or view may have been destroyed
        // meanwhile.
        c = content.Get();
        engine::ui::ScrollView* view = scrollRect.Get();
        if (!c || !view || view->IsDragging()) co_return;  // the finger has taken over
        t += GetEngine().GetTime().unscaledDeltaTime;
        const float k = std::min(1.0f, t / tweenTime);
        // Cubic ease-out: halfway through the time, k 0.5 gives 0.875 of the distance.
        const float eased = 1.0f - (1.0f - k) * (1.0f - k) * (1.0f - k);
        view->StopMovement();
        // Placed from the fixed start rather than by increments, so frame steps add no drift and k
        // 1 lands on the full distance.
        c->SetWorldPosition(start + distance * eased);
        if (k >= 1.0f) co_return;
    }
}
