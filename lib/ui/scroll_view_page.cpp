/*
 * Drag ends and button clicks choose a target position and set moveNow; Update then steers the
 * scroll view to that target through its velocity until it arrives. SetPage instead writes the
 * position at once. Page numbers are not stored but worked out from the content's position when
 * needed. The drag handlers are attached on enabling or when a view is set on an enabled
 * component, and subscribedTo records the view that the two tokens belong to.
 */
#include "lib/ui/scroll_view_page.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace {

// Returns a reference into v, so one helper serves both to read an axis and to write it in place.
float& PagedAxisValue(engine::Vec2& v, engine::ui::Axis axis) {
    return axis == engine::ui::Axis::Horizontal ? v.x : v.y;
}

}  // namespace

void ScrollViewPage::SetScrollRect(engine::ui::ScrollView* view) {
    // The tokens belong to the old view, so they are given back before Subscribe can overwrite
    // them.
    Unsubscribe();
    scrollRect = engine::WeakOf(view);
    if (IsActiveAndEnabled()) Subscribe();
}

void ScrollViewPage::SetButtons(engine::Object* up, engine::Object* down) {
    upButton = up ? up->Handle() : engine::Weak<engine::Object>{};
    downButton = down ? down->Handle() : engine::Weak<engine::Object>{};
}

void ScrollViewPage::OnEnable() {
    Subscribe();
}

void ScrollViewPage::OnDisable() {
    Unsubscribe();
}

void ScrollViewPage::Subscribe() {
    engine::ui::ScrollView* view = scrollRect.Get();
    if (!view) {
        engine::log::ErrorF("ui", "{}: no scroll view to page", engine::DescribeComponent(*this));
        return;
    }
    // Setting the view and enabling both lead here; a second subscription to one view would run
    // the handlers twice and lose the first tokens.
    if (subscribedTo.Is(view)) return;
    beginToken = view->onBeginDrag.Subscribe(engine::BindWeak(this, &ScrollViewPage::OnBeginDrag));
    endToken = view->onEndDrag.Subscribe(engine::BindWeak(this, &ScrollViewPage::OnEndDrag));
    subscribedTo = scrollRect;
}

void ScrollViewPage::Unsubscribe() {
    if (engine::ui::ScrollView* view = subscribedTo.Get()) {
        view->onBeginDrag.Unsubscribe(beginToken);
        view->onEndDrag.Unsubscribe(endToken);
    }
    subscribedTo.Reset();
    beginToken = endToken = 0;
}

engine::ui::RectTransform* ScrollViewPage::Content() const {
    engine::ui::ScrollView* view = scrollRect.Get();
    return view ? view->content.Get() : nullptr;
}

float ScrollViewPage::Position() const {
    engine::ui::RectTransform* content = Content();
    if (!content) return 0.0f;
    engine::Vec2 p = content->anchoredPosition;
    return PagedAxisValue(p, axis);
}

void ScrollViewPage::SetPosition(float pos) {
    if (engine::ui::RectTransform* content = Content()) PagedAxisValue(content->anchoredPosition, axis) = pos;
}

float ScrollViewPage::GetVelocity() const {
    engine::ui::ScrollView* view = scrollRect.Get();
    if (!view) return 0.0f;
    engine::Vec2 v = view->Velocity();
    return PagedAxisValue(v, axis);
}

void ScrollViewPage::SetVelocity(float value) {
    engine::ui::ScrollView* view = scrollRect.Get();
    if (!view) return;
    // Starts from the current velocity so that the other axis keeps its own.
    engine::Vec2 v = view->Velocity();
    PagedAxisValue(v, axis) = value;
    view->SetVelocity(v);
}

long long ScrollViewPage::NearestPage(float pos) const {
    const double x = (double(pos) - double(min)) / double(interval);
    if (!std::isfinite(x)) return 0;  // no interval: every page is at min
    // Bounds the quotient so that the cast to long long stays defined even for a tiny interval.
    const double clamped = std::clamp(x, -1.0e15, 1.0e15);
    double r = std::floor(clamped);
    const double frac = clamped - r;
    // With min 0 and interval -500, position -1250 gives 2.5 and stays at 2, while -1750 gives 3.5
    // and goes to 4. fmod yields -1 for a negative odd floor, hence the test against 0.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return (long long)r;
}

int ScrollViewPage::ClampedPage(float pos) const {
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (count <= 0) return 0;
    return int(std::clamp(NearestPage(pos), 0LL, (long long)count - 1));
}

float ScrollViewPage::GetTargetPos(float pos) const {
    return IdxToPos(ClampedPage(pos));
}

void ScrollViewPage::OnBeginDrag() {
    moveNow = false;
    ShowButtons(false);
}

void ScrollViewPage::OnEndDrag() {
    // With min 0 and interval 500, a release at 600 moving at 1000 looks ahead to 800, which is
    // 1.6 pages, so the target is page 2 at 1000.
    targetPos = GetTargetPos(Position() + GetVelocity() * kFlingLookAhead);
    moveNow = true;
}

void ScrollViewPage::Update() {
    if (!moveNow) return;
    const float p = Position();
    // The speed shrinks with the distance, so the approach would creep on without this threshold.
    // The content rests where it is, not snapped to the page.
    if (std::fabs(targetPos - p) <= kArriveDistance) {
        moveNow = false;
        SetVelocity(0.0f);
        ShowButtons(true);
        return;
    }
    SetVelocity((targetPos - p) * velCoeff);
}

void ScrollViewPage::ShowButtons(bool show) {
    engine::Object* up = upButton.Get();
    engine::Object* down = downButton.Get();
    if (!show || count <= 0) {  // no pages: nowhere to step to
        if (up) up->SetActive(false);
        if (down) down->SetActive(false);
        return;
    }
    const int i = ClampedPage(Position());
    if (up) up->SetActive(i != 0);
    if (down) down->SetActive(i != count - 1);
}

void ScrollViewPage::OnClickUpButton() {
    if (!Content()) {
        engine::log::ErrorF("ui", "{}: no scroll view content to page", engine::DescribeComponent(*this));
        return;
    }
    const long long r = NearestPage(Position());
    if (r < 0) return;
    // Past the end, the step counts from the last page: with count 5, r = 7 gives i = 4 and a
    // glide to page 3. With count 0, i is negative and nothing moves.
    const long long i = std::min(r, (long long)count - 1);
    if (i <= 0) return;
    targetPos = IdxToPos(int(i - 1));
    moveNow = true;
    ShowButtons(false);
}

void ScrollViewPage::OnClickDownButton() {
    if (!Content()) {
        engine::log::ErrorF("ui", "{}: no scroll view content to page", engine::DescribeComponent(*this));
        return;
    }
    const int i = ClampedPage(Position());
    if (i >= count - 1) return;
    targetPos = IdxToPos(i + 1);
    moveNow = true;
    ShowButtons(false);
}

void ScrollViewPage::SetPage(int idx) {
    if (!Content()) {
        engine::log::ErrorF("ui", "{}: no scroll view content to page", engine::DescribeComponent(*this));
        return;
    }
    // A jump ends any glide, which would otherwise carry the view on to its old target.
    moveNow = false;
    SetVelocity(0.0f);
    SetPosition(IdxToPos(idx));
    // Comes after the move because the buttons are chosen from the current position.
    ShowButtons(true);
}
