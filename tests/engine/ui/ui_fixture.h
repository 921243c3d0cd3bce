// A small UI scene for tests: an engine with input and the event system, a screen of the reference
// size and one canvas; helpers place rectangles by their top-left corner in layout units.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace ui_test {

using engine::Rect;
using engine::Vec2;
using Journal = std::vector<std::string>;

// Pins a rectangle to its parent's top-left corner at (x, y) down from it, sized w x h.
inline engine::ui::RectTransform& PlaceTopLeft(engine::ui::RectTransform& r, Rect area) {
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the size
    // itself.
    r.anchorMin = r.anchorMax = {0.0f, 1.0f};
    r.pivot = {0.0f, 1.0f};
    // Layout y grows upwards, so the distance down from the top is negated: an area at (100, 50)
    // gets the position (100, -50).
    r.anchoredPosition = {area.x, -area.y};
    r.sizeDelta = {area.w, area.h};
    return r;
}

// Writes every UI event it gets as "tag.Kind".
class EventRecorder : public engine::Component,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler,
                      public engine::ui::IPointerClickHandler,
                      public engine::ui::IPointerEnterHandler,
                      public engine::ui::IPointerExitHandler,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler {
  public:
    // Not owned; null drops the events. Recorders that share one journal show the order of events
    // across their objects.
    Journal* journal = nullptr;
    std::string tag;
    void OnPointerDown(const engine::ui::PointerEventData&) override { Put("Down"); }
    void OnPointerUp(const engine::ui::PointerEventData&) override { Put("Up"); }
    void OnPointerClick(const engine::ui::PointerEventData&) override { Put("Click"); }
    void OnPointerEnter(const engine::ui::PointerEventData&) override { Put("Enter"); }
    void OnPointerExit(const engine::ui::PointerEventData&) override { Put("Exit"); }
    void OnBeginDrag(const engine::ui::PointerEventData&) override { Put("BeginDrag"); }
    void OnDrag(const engine::ui::PointerEventData&) override { Put("Drag"); }
    void OnEndDrag(const engine::ui::PointerEventData&) override { Put("EndDrag"); }

  private:
    void Put(const char* kind) {
        if (journal) journal->push_back(tag + "." + kind);
    }
};

struct UiFixture : ::testing::Test {
    // A fixed step keeps the tests independent of the real clock: 30 frames are half a second of
    // engine time.
    static constexpr float kDt = 1.0f / 60.0f;
    // Must stay the first member: members are initialised in declaration order, and the references
    // below are made by calling into the engine.
    engine::Engine e;
    engine::Input& input = e.AddModule<engine::Input>();
    engine::ui::EventSystem& events = e.AddModule<engine::ui::EventSystem>(e);
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(e, "Canvas");
    Journal journal;

    UiFixture() { input.SetScreenSize(1080, 1920); }

    engine::Object& Root() { return canvas.GetObject(); }

    // Inside this struct the method's name hides the Rect type, which is why the signatures here
    // spell out engine::Rect.
    engine::ui::RectTransform& Rect(engine::Object& parent, std::string name, engine::Rect area) {
        return PlaceTopLeft(engine::ui::CreateUiObject(parent, std::move(name)), area);
    }
    engine::ui::Image& ImageAt(engine::Object& parent, std::string name, engine::Rect area) {
        return Rect(parent, std::move(name), area).GetObject().AddComponent<engine::ui::Image>();
    }
    EventRecorder& Record(engine::Object& o, std::string tag) {
        return o.AddComponentWith<EventRecorder>([&](EventRecorder& r) {
            r.journal = &journal;
            r.tag = std::move(tag);
        });
    }

    void Frame() { e.Frame(kDt); }
    void Press(Vec2 p) {
        // The press is only queued here; the frame run after it lets the engine take it in before
        // the call returns, so a test can check the result at once. Move and Release work the same
        // way.
        input.QueuePress(p);
        Frame();
    }
    void Move(Vec2 p) {
        input.QueueMove(p);
        Frame();
    }
    void Release(Vec2 p) {
        input.QueueRelease(p);
        Frame();
    }
    void Tap(Vec2 p) {
        // Press and release each run a frame of their own, so a tap takes two frames and the two
        // inputs never fall into the same one.
        Press(p);
        Release(p);
    }
};

}  // namespace ui_test
