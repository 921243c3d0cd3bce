#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

using engine::Vec2;
using namespace engine::ui;

namespace {

// A vertical list: a 1080 x 1000 viewport at the top of the screen over 3000 units of content, so
// the content's y runs from 0 (top shown) to 2000 (bottom shown).
struct Scroll : ui_test::UiFixture {
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    int begins = 0, ends = 0;

    Scroll() {
        Image& viewport = ImageAt(Root(), "viewport", {0, 0, 1080, 1000});
        viewport.GetObject().AddComponent<RectMask>();
        content = &Rect(viewport.GetObject(), "content", {0, 0, 1080, 3000});
        view = &viewport.GetObject().AddComponent<ScrollView>();
        view->content = engine::WeakOf(content);
        view->horizontal = false;
        view->onBeginDrag.Subscribe([this] { ++begins; });
        view->onEndDrag.Subscribe([this] { ++ends; });
    }
    float Y() const { return content->anchoredPosition.y; }
    // Presses at y0 and moves the finger by dy each frame for n frames; does not release.
    void DragBy(float y0, float dy, int n) {
        Press({540, y0});
        for (int i = 1; i <= n; ++i) Move({540, y0 + dy * i});
    }
};

TEST_F(Scroll, ContentFollowsTheFingerAfterTheThreshold) {
    DragBy(900, -50, 6);
    // The drag begins at the first move (50 px, past the threshold); the content follows from there.
    EXPECT_NEAR(Y(), 250, 1e-3);
    EXPECT_TRUE(view->IsDragging());
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(Scroll, AfterReleaseTheContentGlidesWhileItsVelocityDecays) {
    DragBy(900, -40, 8);
    Release({540, 900 - 40 * 8});
    EXPECT_EQ(ends, 1);
    float v0 = view->Velocity().y;
    EXPECT_GT(v0, 1000.0f);  // the finger moved 2400 units/s
    float prevY = Y(), prevV = v0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        float v = view->Velocity().y;
        EXPECT_GT(Y(), prevY) << "frame " << i;
        EXPECT_NEAR(v, prevV * std::pow(0.135f, kDt), 1e-2) << "frame " << i;
        EXPECT_NEAR(Y() - prevY, v * kDt, 1e-2) << "frame " << i;
        prevY = Y();
        prevV = v;
    }
    EXPECT_EQ(view->Velocity().x, 0.0f);
}

TEST_F(Scroll, InertiaComesToRestBelowOneUnitPerSecond) {
    view->decelerationRate = 0.001f;
    DragBy(900, -20, 5);
    Release({540, 800});
    int frames = 0;
    while (view->Velocity().y != 0.0f && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_LT(frames, 600);
    float rest = Y();
    Frame();
    EXPECT_EQ(Y(), rest);
}

TEST_F(Scroll, ClampedContentStopsAtTheEdge) {
    view->movementType = MovementType::Clamped;
    content->anchoredPosition.y = 1800;
    DragBy(900, -60, 8);  // would pull it well past the end while dragging
    EXPECT_NEAR(Y(), 2000, 1e-3);
    Release({540, 900 - 480});
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_LE(Y(), 2000 + 1e-3);
    }
    EXPECT_NEAR(Y(), 2000, 1e-3);
    EXPECT_EQ(view->Velocity().y, 0.0f);
    EXPECT_EQ(view->OutOfBounds(), Vec2{});
}

TEST_F(Scroll, ElasticContentStretchesLessThanTheFingerAndSpringsBack) {
    DragBy(100, 50, 9);  // pulls the top down by 400 after the first move
    EXPECT_LT(Y(), 0.0f);
    EXPECT_GT(Y(), -400.0f);
    EXPECT_NEAR(view->OutOfBounds().y, -Y(), 1e-3);
    Release({540, 550});
    float prev = Y();
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_GE(Y(), prev - 1e-3) << "frame " << i;  // moves back without bouncing
        EXPECT_LE(Y(), 1e-3) << "frame " << i;
        prev = Y();
    }
    EXPECT_NEAR(Y(), 0.0f, 0.05f);  // a twentieth of a unit: settled
}

TEST_F(Scroll, AFlingPastTheEndIsPulledBackIn) {
    content->anchoredPosition.y = 1900;
    DragBy(900, -60, 4);
    Release({540, 660});
    float far = Y();
    for (int i = 0; i < 120; ++i) {
        Frame();
        far = std::max(far, Y());
    }
    EXPECT_GT(far, 2000.0f);
    EXPECT_NEAR(Y(), 2000.0f, 1e-2);
    EXPECT_EQ(view->Velocity().y, 0.0f);
}

TEST_F(Scroll, TouchingAGlidingListStopsIt) {
    DragBy(900, -40, 8);
    Release({540, 580});
    Frame();
    ASSERT_GT(view->Velocity().y, 0.0f);
    Press({540, 500});
    EXPECT_EQ(view->Velocity().y, 0.0f);
    float y = Y();
    Frame();
    EXPECT_EQ(Y(), y);
}

TEST_F(Scroll, DragNotificationsReachComponentsOnTheView) {
    struct Pager : engine::Component, IBeginDragHandler, IEndDragHandler {
        ScrollView* view = nullptr;
        int begins = 0;
        float velocityAtEnd = 0;
        void OnBeginDrag(const PointerEventData&) override { ++begins; }
        void OnEndDrag(const PointerEventData&) override { velocityAtEnd = view->Velocity().y; }
    };
    Pager& pager = view->GetObject().AddComponent<Pager>();
    pager.view = view;
    DragBy(900, -40, 6);
    Release({540, 660});
    EXPECT_EQ(pager.begins, 1);
    EXPECT_GT(pager.velocityAtEnd, 1000.0f);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(Scroll, OnlyEnabledAxesMove) {
    Press({540, 900});
    Move({700, 800});
    Move({900, 700});
    EXPECT_EQ(content->anchoredPosition.x, 0.0f);
    EXPECT_NEAR(Y(), 100, 1e-3);
}

TEST_F(Scroll, ContentShorterThanTheViewRestsAtItsPivotSide) {
    content->sizeDelta.y = 400;
    content->anchoredPosition.y = 150;
    view->movementType = MovementType::Clamped;
    Frame();
    EXPECT_NEAR(Y(), 0.0f, 1e-3);  // pivot at the top: the short list sits at the top
}

TEST_F(Scroll, GlidingRunsOnRealTimeWhileTheGameIsPaused) {
    e.GetTime().timeScale = 0.0f;
    DragBy(900, -40, 6);
    Release({540, 660});
    float y = Y();
    Frame();
    EXPECT_GT(Y(), y);
}

TEST_F(Scroll, ScalesTheDragToLayoutUnitsOnSmallerScreens) {
    input.SetScreenSize(540, 960);
    Press({270, 450});
    Move({270, 425});
    Move({270, 375});  // 50 pixels past the drag's start = 100 layout units
    EXPECT_NEAR(Y(), 100, 1e-3);
}

TEST_F(Scroll, SliderThatIsNotInteractiveLetsTheDragThrough) {
    auto& bar = Rect(content->GetObject(), "bar", {0, 0, 1080, 100});
    Slider& s = bar.GetObject().AddComponent<Slider>();
    bar.GetObject().AddComponent<Image>();
    auto& fill = Rect(bar.GetObject(), "fill", {0, 0, 0, 100});
    fill.sizeDelta = {0, 0};
    s.fillRect = engine::WeakOf(&fill);
    DragBy(50, 40, 3);  // starts on the slider, pulls down
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(s.Value(), 0.0f);
    Release({540, 170});
    for (int i = 0; i < 90; ++i) Frame();  // the list springs back to the top
    s.interactable = true;
    Press({270, 50});
    EXPECT_NEAR(s.Value(), 0.25f, 1e-3);
    EXPECT_NEAR(fill.ScreenRect().w, 270, 1e-2);
    Move({810, 50});  // an interactive slider keeps the drag for itself
    EXPECT_NEAR(s.Value(), 0.75f, 1e-3);
    EXPECT_EQ(begins, 1);
}

}  // namespace
