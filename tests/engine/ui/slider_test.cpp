/*
 * Drives sliders through SetValue and checks the two visible results: the screen rect of the fill
 * and the change notifications.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

using namespace engine::ui;

namespace {

using SliderTest = ui_test::UiFixture;

TEST_F(SliderTest, FillStretchesWithTheValueInEachDirection) {
    struct Case {
        SliderDirection dir;
        float value;
        engine::Rect fill;  // screen rect within a 400 x 100 bar at (100, 100)
    };
    // The fill grows from the side the direction starts at. RightToLeft at 0.25 covers 100 of 400
    // units and ends at x 500, so it begins at 400; BottomToTop at 0.5 keeps the lower half, from
    // y 150.
    for (Case c : {Case{SliderDirection::LeftToRight, 0.25f, {100, 100, 100, 100}},
                   Case{SliderDirection::RightToLeft, 0.25f, {400, 100, 100, 100}},
                   Case{SliderDirection::BottomToTop, 0.5f, {100, 150, 400, 50}},
                   Case{SliderDirection::TopToBottom, 0.5f, {100, 100, 400, 50}}}) {
        auto& bar = Rect(Root(), "bar", {100, 100, 400, 100});
        auto& fill = CreateUiObject(bar.GetObject(), "fill");
        fill.Stretch();
        Slider& s = bar.GetObject().AddComponentWith<Slider>([&](Slider& s) {
            s.fillRect = engine::WeakOf(&fill);
            s.direction = c.dir;
        });
        s.SetValue(c.value);
        engine::Rect r = fill.ScreenRect();
        EXPECT_NEAR(r.x, c.fill.x, 1e-3) << int(c.dir);
        EXPECT_NEAR(r.y, c.fill.y, 1e-3) << int(c.dir);
        EXPECT_NEAR(r.w, c.fill.w, 1e-3) << int(c.dir);
        EXPECT_NEAR(r.h, c.fill.h, 1e-3) << int(c.dir);
        // Clears the bar before the next direction is tried in the same place.
        e.Destroy(&bar.GetObject());
        Frame();
    }
}

TEST_F(SliderTest, ValueIsClampedAndChangesAreAnnounced) {
    auto& bar = Rect(Root(), "bar", {0, 0, 100, 10});
    Slider& s = bar.GetObject().AddComponent<Slider>();
    std::vector<float> seen;
    s.onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    // The repeated 0.5 is silent, 2 becomes 1 and -1 becomes 0. NAN must neither be announced nor
    // stored, so the value stays 0.
    for (float v : {0.5f, 0.5f, 2.0f, -1.0f, NAN}) s.SetValue(v);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.0f}));
    EXPECT_EQ(s.Value(), 0.0f);
}

}  // namespace
