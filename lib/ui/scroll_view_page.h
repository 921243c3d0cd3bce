// Turns a scroll view into a pager: pages lie at equal intervals of the content's position along
// one axis (position of page i = min + interval x i; interval may be negative). When a drag ends the
// view glides to the page nearest to where the release's velocity would carry it in 0.2 s, by
// setting the widget's velocity to (target - position) x velCoeff each frame and letting its own
// inertia move the content; the glide ends within 2 units of the page. The up and down buttons step
// one page back or forward; they are hidden while the view is dragged or gliding and shown at rest,
// except where there is no page to go to.
//
// Positions are the content's anchoredPosition along axis, in the scroll view's layout units.
// Rounding to the nearest page sends a half to the even page.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/core/event.h"

class ScrollViewPage : public engine::Component {
  public:
    static constexpr float kFlingLookAhead = 0.2f;  // seconds of the release velocity counted in
    static constexpr float kArriveDistance = 2.0f;

    int count = 0;  // number of pages, set by the owner

    void SetPage(int idx);
    // The position of the page nearest to pos, clamped to the pages there are.
    float GetTargetPos(float pos) const;
    float GetVelocity() const;
    void SetVelocity(float value);
    float IdxToPos(int idx) const { return min + interval * float(idx); }
    void OnClickUpButton();
    void OnClickDownButton();

    // --- authoring ---
    void SetScrollRect(engine::ui::ScrollView* view);
    void SetMin(float value) { min = value; }
    void SetInterval(float value) { interval = value; }
    void SetAxis(engine::ui::Axis value) { axis = value; }
    void SetVelCoeff(float value) { velCoeff = value; }
    void SetButtons(engine::Object* up, engine::Object* down);

    // --- reading ---
    bool IsGliding() const { return moveNow; }
    float TargetPos() const { return targetPos; }
    // The content's position along axis (0 without a content).
    float Position() const;
    // The page of the current position, clamped to the pages there are.
    int CurrentPage() const { return ClampedPage(Position()); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void OnBeginDrag();
    void OnEndDrag();
    void ShowButtons(bool show);
    // The integer nearest to (pos - min) / interval, halves to even, unclamped.
    long long NearestPage(float pos) const;
    int ClampedPage(float pos) const;
    void SetPosition(float pos);
    engine::ui::RectTransform* Content() const;
    void Subscribe();
    void Unsubscribe();

    engine::Weak<engine::ui::ScrollView> scrollRect;
    float min = 0.0f;
    float interval = 1.0f;
    engine::ui::Axis axis = engine::ui::Axis::Vertical;
    float velCoeff = 10.0f;
    engine::Weak<engine::Object> upButton;
    engine::Weak<engine::Object> downButton;
    float targetPos = 0.0f;
    bool moveNow = false;

    engine::Weak<engine::ui::ScrollView> subscribedTo;
    engine::EventToken beginToken = 0;
    engine::EventToken endToken = 0;
};
