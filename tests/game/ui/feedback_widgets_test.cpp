// Press scaling, hold-to-show, the wiggle and the touch effects, driven by scripted pointers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "game/widgets/button_scale.h"
#include "game/ui/touch_vfx.h"
#include "game/ui/ui_hold_interaction.h"
#include "game/ui/wiggle_animation.h"
#include "hud_fixture.h"

using engine::ScriptPointer;
using engine::Vec2;
using hud_test::UiScene;

namespace {

// A button 200 x 200 at (100, 100) from the top-left, with its scaled face as a child.
struct ScaleScene : UiScene {
    engine::ui::Button* button = nullptr;
    game::ButtonScale* scale = nullptr;
    engine::Object* face = nullptr;
    int clicks = 0;

    ScaleScene() {
        auto& rect = engine::ui::CreateUiObject(Root(), "Button");
        // Anchor and pivot are both the parent's top-left corner and layout y grows upwards, so
        // -100 means 100 below the top. The button covers 100 to 300 on both axes in pointer
        // coordinates, which run downwards.
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.pivot = {0, 1};
        rect.anchoredPosition = {100, -100};
        rect.sizeDelta = {200, 200};
        rect.GetObject().AddComponent<engine::ui::Image>();
        face = &engine::ui::CreateUiObject(rect.GetObject(), "Face").GetObject();
        button = &rect.GetObject().AddComponent<engine::ui::Button>();
        button->onClick.Subscribe([this] { ++clicks; });
        // The two curves share no starting value: a press begins at 1 and a release at 2. The
        // scale alone then tells which one is playing.
        scale = &rect.GetObject().AddComponentWith<game::ButtonScale>([&](game::ButtonScale& s) {
            s.scaleObj = face->Handle();
            s.pressDownCurve = engine::AnimationCurve::Linear(0, 1, 1, 0.5f);  // 1 -> 0.5 over a second
            s.pressUpCurve = engine::AnimationCurve::Linear(0, 2, 1, 1);       // 2 -> 1 over a second
        });
    }
    float Scale() const { return face->LocalScale().x; }
};

// kOn is the centre of the 200 x 200 element that both ScaleScene and HoldScene place at (100,
// 100); kOff lies well outside it. Moving either element means moving these points too.
constexpr Vec2 kOn{200, 200}, kOff{600, 600};

TEST_F(ScaleScene, PressingFollowsThePressCurveAndReleasingOverItTheReleaseCurve) {
    ScriptPointer p;
    p.Press(0, kOn).Release(30);
    input.Play(p.Script());
    Run(30);  // 30 frames held
    EXPECT_TRUE(scale->IsDown());
    // After 29 frames of a one-second curve from 1 to 0.5 the scale is about 0.758. A frame
    // changes it by only 0.5 / 60 = 0.0083, less than the tolerance, so one frame more or less
    // still passes.
    EXPECT_NEAR(Scale(), 1.0f - 0.5f * 29 / 60.0f, 0.01f);
    Run(1);  // released
    EXPECT_EQ(scale->Curve(), &scale->pressUpCurve);
    // The release curve moves 1 / 60 = 0.0167 a frame, more than the tolerance, so here the frame
    // count must be exact: the release frame itself already advances the curve by one step.
    EXPECT_NEAR(Scale(), 2.0f - 1 / 60.0f, 0.01f);
    Run(30);
    EXPECT_NEAR(Scale(), 2.0f - 31 / 60.0f, 0.01f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScaleScene, SlidingOffDropsTheScaleToOneAtOnceAndReleasingPlaysNothing) {
    ScriptPointer p;
    p.Press(0, kOn).MoveTo(20, kOff).Release(25);
    input.Play(p.Script());
    // Runs script frames 0 to 19, so the finger is still on the button and the scale has dropped
    // to about 0.84. The slide off comes in frame 20, the next one run.
    Run(20);
    EXPECT_LT(Scale(), 0.9f);
    Run(1);  // the finger left the button
    EXPECT_FALSE(scale->IsEnter());
    EXPECT_EQ(scale->Curve(), nullptr);
    EXPECT_EQ(Scale(), 1.0f);
    // These ten frames include the release in frame 25. As the finger is off the button by then,
    // neither the release curve nor a click may follow.
    Run(10);  // released off it
    EXPECT_EQ(scale->Curve(), nullptr);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScaleScene, SlidingBackOnWhileHeldPressesAgain) {
    ScriptPointer p;
    p.Press(0, kOn).MoveTo(10, kOff).MoveTo(20, kOn);
    input.Play(p.Script());
    // Frame 20, the last one run, brings the finger back. The first press had reached about 0.92
    // by frame 10; the scale must now be near 0.99, so the curve has restarted rather than gone
    // on.
    Run(21);
    EXPECT_TRUE(scale->IsEnter());
    EXPECT_EQ(scale->Curve(), &scale->pressDownCurve);
    EXPECT_NEAR(Scale(), 1.0f - 0.5f / 60.0f, 0.01f);  // the press curve from its start
}

TEST_F(ScaleScene, KeepsAnimatingWhileGameTimeStandsStill) {
    // With game time stopped, only unscaled time can move the curve. Half a second of it gives 1 -
    // 0.5 * 0.5 = 0.75.
    e.GetTime().timeScale = 0.0f;
    ScriptPointer p;
    p.Press(0, kOn);
    input.Play(p.Script());
    Run(31);
    EXPECT_NEAR(Scale(), 0.75f, 0.01f);
}

TEST_F(ScaleScene, IgnoresThePointerWhileTheButtonIsNotInteractable) {
    button->SetInteractable(false);
    ScriptPointer p;
    p.Press(0, kOn).Release(10);
    input.Play(p.Script());
    // Eleven frames cover the press in frame 0 and the release in frame 10, so neither may leave a
    // trace.
    Run(11);
    EXPECT_FALSE(scale->IsDown());
    EXPECT_FALSE(scale->IsEnter());
    EXPECT_EQ(Scale(), 1.0f);
}

// ------------------------------------------------------------------------------ hold to show

struct HoldScene : UiScene {
    game::UIHoldInteraction* hold = nullptr;
    engine::Object* target = nullptr;

    HoldScene() {
        auto& rect = engine::ui::CreateUiObject(Root(), "Gauge");
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.pivot = {0, 1};
        rect.anchoredPosition = {100, -100};
        rect.sizeDelta = {200, 200};
        rect.GetObject().AddComponent<engine::ui::Image>();
        target = &engine::ui::CreateUiObject(Root(), "Tip").GetObject();
        hold = &rect.GetObject().AddComponentWith<game::UIHoldInteraction>([&](game::UIHoldInteraction& h) {
            // At 60 frames a second this is 30 frames. The scripts below press in frame 1, so the
            // target is due at about frame 31.
            h.holdTime = 0.5f;
            h.target = target->Handle();
        });
    }
};

TEST_F(HoldScene, AShortHoldNeverShowsTheTarget) {
    ScriptPointer p;
    p.Press(1, kOn).Release(25);  // 0.4 s
    input.Play(p.Script());
    // Goes on to frame 39, past the moment when the hold would have been long enough, so a timer
    // that kept running after the release would be caught.
    for (int i = 0; i < 40; ++i) {
        Run(1);
        ASSERT_FALSE(target->ActiveSelf()) << "frame " << i;
    }
}

TEST_F(HoldScene, ALongHoldShowsTheTargetUntilTheFingerLifts) {
    ScriptPointer p;
    p.Press(1, kOn).Release(61);
    input.Play(p.Script());
    Run(2);
    EXPECT_FALSE(target->ActiveSelf());  // hidden before the first frame
    Run(27);                             // held for 28 frames, under 0.5 s
    EXPECT_FALSE(target->ActiveSelf());
    Run(3);  // 31 frames: past 0.5 s
    EXPECT_TRUE(target->ActiveSelf());
    // 2 + 27 + 3 + 29 = 61 frames have now run, numbered 0 to 60. The release is in frame 61,
    // which is the single frame run next.
    Run(29);  // up to the frame before the release
    EXPECT_TRUE(target->ActiveSelf());
    Run(1);
    EXPECT_FALSE(target->ActiveSelf());
    EXPECT_FALSE(hold->IsHolding());
}

TEST_F(HoldScene, LeavingTheElementEndsTheHoldUnlessEnterAndExitAreOff) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable);
        hold->disableEnterExit = disable;
        ScriptPointer p;
        p.Press(1, kOn).MoveTo(40, kOff).Release(60);
        input.Play(p.Script());
        // Frames 0 to 39 hold the finger for about 0.65 s, so the target is up before the slide
        // off in frame 40.
        Run(40);
        ASSERT_TRUE(target->ActiveSelf());
        Run(1);
        // With enter and exit on, leaving hides the target at once; with them off it stays up
        // until the release in frame 60, which the next 20 frames include.
        EXPECT_EQ(target->ActiveSelf(), disable);
        Run(20);
        EXPECT_FALSE(target->ActiveSelf());
        Run(5);
    }
}

// ------------------------------------------------------------------------------ wiggle

TEST_F(UiScene, AWiggleSwingsForTwoPiOverItsSpeedThenRestsItsDelay) {
    e.Frame(0.37f);  // the clock does not start at 0, so the swing does not start at phase 0
    engine::Object& o = engine::ui::CreateUiObject(Root(), "Deco").GetObject();
    // Set before the component is added, so that the swing is centred on a tilt other than zero:
    // it should run between about 5 and 15 degrees.
    o.SetLocalRotation(10.0f);
    auto& wiggle = o.AddComponent<game::WiggleAnimation>();  // 5 degrees, 5 rad/s, 1 s rest
    std::vector<std::pair<double, bool>> frames;             // time, wiggling
    float lastRotation = o.LocalRotation();
    // A time of -1 means not seen yet. Each is set once, and only after the one before it, so the
    // three mark the first swing's start, its end and the second swing's start.
    double swingStart = -1, swingEnd = -1, nextSwing = -1;
    float maxDeviation = 0;
    // Five seconds leave room for a swing of about 1.26 s, a rest of 1 s and the start of the next
    // swing.
    for (int i = 0; i < 60 * 5; ++i) {
        Run(1);
        const double t = e.GetTime().time;
        const bool moved = o.LocalRotation() != lastRotation;
        lastRotation = o.LocalRotation();
        maxDeviation = std::max(maxDeviation, std::fabs(o.LocalRotation() - 10.0f));
        if (wiggle.IsWiggling() && swingStart < 0) swingStart = t;
        if (!wiggle.IsWiggling() && swingStart >= 0 && swingEnd < 0) swingEnd = t;
        if (wiggle.IsWiggling() && swingEnd >= 0 && nextSwing < 0) nextSwing = t;
        // This also holds in the frame where the swing ends, so the rotation may not change even
        // in that one. The frame that starts the next swing is left out, as nextSwing is set by
        // then.
        if (swingEnd >= 0 && nextSwing < 0) {
            EXPECT_FALSE(moved) << "resting at " << t;
        }
    }
    ASSERT_GE(swingStart, 0);
    // nextSwing can only be set after swingEnd, so this check covers both.
    ASSERT_GE(nextSwing, 0);
    // 2 * pi / 5 is about 1.257 s. Both ends are only seen at whole frames, hence a tolerance of
    // two and a half frames.
    EXPECT_NEAR(swingEnd - swingStart, 2 * engine::kPi / 5, 2.5 / 60);
    EXPECT_NEAR(nextSwing - swingEnd, 1.0, 2.5 / 60);
    EXPECT_NEAR(maxDeviation, 5.0f, 0.1f);
    EXPECT_EQ(wiggle.StartRotation(), 10.0f);
}

TEST_F(UiScene, AWiggleHiddenAndShownAgainGoesOnWiggling) {
    engine::Object& o = engine::ui::CreateUiObject(Root(), "Deco").GetObject();
    auto& wiggle = o.AddComponent<game::WiggleAnimation>();
    Run(10);
    o.SetActive(false);
    Run(10);
    o.SetActive(true);
    Run(2);
    EXPECT_TRUE(wiggle.IsWiggling());
    // IsWiggling could stay true on a wiggle that no longer moves, so the rotation itself is
    // compared two frames apart.
    float before = o.LocalRotation();
    Run(2);
    EXPECT_NE(o.LocalRotation(), before);
}

// ------------------------------------------------------------------------------ touch effects

struct TouchScene : UiScene {
    game::TouchVFX* touch = nullptr;
    std::vector<double> loopTimes;
    int presses = 0;

    TouchScene() {
        // On the 1920-pixel-high screen this size makes 100 pixels one world unit, with the
        // world's origin at the pointer position (540, 960).
        e.CreateObject("Camera").AddComponentWith<engine::Camera>(
            [](engine::Camera& c) { c.OrthographicSize = 9.6f; });
        // The function runs for each copy made, so it counts the effects as they appear. Each copy
        // lives 2 s, long enough to be still there when the half-second drag below ends.
        e.RegisterTemplate("Press", [this](engine::Object& o) {
            ++presses;
            o.GetEngine().Destroy(&o, 2.0f);
        });
        e.RegisterTemplate("Loop", [this](engine::Object& o) {
            loopTimes.push_back(e.GetTime().time);
            o.GetEngine().Destroy(&o, 2.0f);
        });
        touch = &e.CreateObject("Touch").AddComponentWith<game::TouchVFX>([](game::TouchVFX& t) {
            t.touchVFX = "Press";
            t.touchVFX_Loop = "Loop";
        });
        Run(1);
    }
};

TEST_F(TouchScene, AOneSecondTouchMakesOnePressAndLoopsAtAboutPointOneFivePointFourFiveAndPointSevenFive) {
    // Play is called between frames, so script frame 0 is the next one run, 1/60 s after the
    // current time.
    const double pressedAt = e.GetTime().time + 1 / 60.0;  // the next frame
    ScriptPointer p;
    p.Press(0, {540, 960}).Release(60);
    input.Play(p.Script());
    Run(61);
    EXPECT_EQ(presses, 1);
    // The expected loops are 0.3 s apart, so a fourth would be due at 1.05 s, just after the
    // finger lifts at 1 s.
    ASSERT_EQ(loopTimes.size(), 3u);
    const double want[3] = {0.15, 0.45, 0.75};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(loopTimes[size_t(i)] - pressedAt, want[i], 1.5 / 60) << i;
    EXPECT_FALSE(touch->isHold);
    Run(60);
    EXPECT_EQ(loopTimes.size(), 3u);  // nothing more once the finger is up
}

TEST_F(TouchScene, TheEffectsAppearUnderTheFingerAndTheLatestLoopFollowsIt) {
    ScriptPointer p;
    p.Press(0, {540, 960}).Drag(1, 30, {740, 660});
    input.Play(p.Script());
    Run(1);
    ASSERT_NE(touch->SpawnedVFX(), nullptr);
    EXPECT_NEAR(touch->SpawnedVFX()->Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(touch->SpawnedVFX()->Position().y, 0.0f, 1e-3f);
    // The drag ends in frame 30, the last one run here. Loops are due at 0.15 s and 0.45 s, so
    // SpawnedLoopVFX is the second of them.
    Run(30);
    ASSERT_NE(touch->SpawnedLoopVFX(), nullptr);
    // 200 pixels right and 300 up is (2, 3) in the world.
    EXPECT_NEAR(touch->SpawnedLoopVFX()->Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(touch->SpawnedLoopVFX()->Position().y, 3.0f, 1e-3f);
    ASSERT_NE(touch->SpawnedVFX(), nullptr);
    // The press effect follows the finger as well; it does not stay at the origin where it
    // appeared.
    EXPECT_NEAR(touch->SpawnedVFX()->Position().x, 2.0f, 1e-3f);
}

}  // namespace
