// Scrolls a view so that a rectangle comes into sight, placed by a rule: its start at the view's
// start (AlignMin), its middle at the view's middle, its end at the view's end, or the least move
// that shows it (MinMoveJustShowing: nothing when it is already inside, or when it overflows the
// view at both ends). Offset keeps a margin, in the content's layout units. The move never uncovers
// space beyond the content's edges.
//
// Positions are UI world coordinates. Along Vertical the axis is flipped so that a range's minimum is
// its top edge and values grow downward, as a list is read.
//
// MoveTo glides there over TweenTime seconds of real time (at once when it is 0), easing out; a drag
// on the view or another move takes over from a glide. MoveNow always moves at once.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

class ScrollViewMove : public engine::Component {
  public:
    enum class Align { AlignMin = 0, AlignMiddle = 1, AlignMax = 2, MinMoveJustShowing = 3 };
    enum class Direction { Horizontal = 0, Vertical = 1 };

    struct Options {
        ::ScrollViewMove::Align Align = ::ScrollViewMove::Align::AlignMin;
        float Offset = 0.0f;
        float TweenTime = 0.0f;
    };

    struct Range {
        float Min = 0.0f;
        float Max = 0.0f;
        Range() = default;
        Range(float min, float max) : Min(min), Max(max) {}
        float Middle() const { return (Min + Max) * 0.5f; }
        float Clamp(float value) const;
    };

    // Moves to the element's world rectangle as it is now.
    void MoveTo(const engine::ui::RectTransform& element, Options options);
    // Waits one frame, then moves to the rectangle rect returns (for elements laid out a frame late).
    void MoveTo(std::function<engine::Rect()> rect, Options options);
    void MoveNow(engine::Rect worldRect, Options options);
    Range RectToRange(const engine::Rect& r) const;
    // From the element's bottom-left to its top-right world corner.
    static engine::Rect GetWorldRect(const engine::ui::RectTransform& element);

    // How far the content must move along direction (in range units) to place target by options;
    // 0 without a scroll view. Throws std::out_of_range for an unknown Align.
    float Distance(const engine::Rect& target, const Options& options) const;

    // --- authoring ---
    void SetScrollRect(engine::ui::ScrollView* view) { scrollRect = engine::WeakOf(view); }
    void SetDirection(Direction value) { direction = value; }
    bool IsTweening() const { return tween.IsRunning(); }

  protected:
    // Glides the content by distance (world units) over tweenTime seconds of real time.
    void MoveTween(engine::ui::RectTransform& content, engine::Vec2 distance, float tweenTime);

  private:
    void Move(const engine::Rect& target, const Options& options, bool allowTween);
    engine::Routine MoveAfterFrame(std::function<engine::Rect()> rect, Options options);
    engine::Routine Tween(engine::Weak<engine::ui::RectTransform> content, engine::Vec2 distance,
                          float tweenTime);
    engine::ui::RectTransform* Viewport() const;

    engine::Weak<engine::ui::ScrollView> scrollRect;
    Direction direction = Direction::Vertical;
    engine::RoutineHandle tween;
};
