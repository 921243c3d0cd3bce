/*
 * Exercises the ClipPlayer component on a scene object, from adding clips through playing,
 * stopping and switching to disabling. The fixture supplies a one-shot clip that hides its own
 * object and a looping clip with an event. Frames run by the engine step the player, and the tests
 * read the result from the object's transform and from the player's own state.
 */
#include "engine/anim/clip_player.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/log_capture.h"
#include "engine/anim/scene_components.h"
#include "engine/core/engine.h"
#include "engine/platform/drivers.h"

namespace engine {
namespace {

// Slides in, then hides its object a little before the clip's end (a banner that takes itself off
// screen): nothing steps the player after that, so only stopping on deactivation ends its playing.
std::shared_ptr<AnimClip> Banner() {
    auto c = std::make_shared<AnimClip>();
    c->Name = "banner";
    c->Length = 0.5f;
    // The slide ends at 0.4 s, before the object is hidden at 0.45 s, so the final position is
    // reached while the player is still being stepped.
    c->AddTrack("", AnimProperty::PositionX, AnimationCurve::Linear(0, -5, 0.4f, 0));
    c->AddTrack("", AnimProperty::Active, AnimationCurve({{0, 1}, {0.45f, 0}}));
    return c;
}

std::shared_ptr<AnimClip> Pulse() {
    auto c = std::make_shared<AnimClip>();
    c->Name = "pulse";
    c->Length = 0.5f;
    c->Loop = true;
    // The scale is 1 + 2t within a cycle, so it shows how far the clip has played.
    c->AddTrack("", AnimProperty::ScaleX, AnimationCurve::Linear(0, 1, 0.5f, 2));
    c->AddEvent(0.25f, "Say", AnimEventArg::FromText("beat"));
    return c;
}

// The member order is needed: members are initialised as declared, the object is created by the
// engine and the player is added to the object.
struct Fixture : ::testing::Test {
    Engine e;
    Object& o = e.CreateObject("notice");
    ClipPlayer& player = o.AddComponent<ClipPlayer>();
    Fixture() {
        // Has to come first, as the first clip added becomes the default.
        player.AddClip(Banner());
        player.AddClip(Pulse());
    }
};

using ClipPlayerComponent = Fixture;

TEST_F(ClipPlayerComponent, PlaysAClipThatEndsByItself) {
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.DefaultClip, "banner");  // the first clip added
    // Without a name the default clip is played.
    ASSERT_TRUE(player.Play());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.IsPlaying("banner"));
    EXPECT_FALSE(player.IsPlaying("pulse"));
    RunHeadless(e, 12);  // 0.2 s
    // 0.2 s is half of the 0.4 s slide from -5 to 0.
    EXPECT_NEAR(o.LocalPosition().x, -2.5f, 1e-4f);
    EXPECT_TRUE(player.IsPlaying());
    // The banner hides its own object at its end; the player is stopped, not left waiting forever.
    RunHeadless(e, 30);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_FLOAT_EQ(o.LocalPosition().x, 0.0f);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ClipPlayerComponent, PlayGoesOnWhilePlayingAndStartsOverAfterStop) {
    auto& speaker = o.AddComponent<anim_test::Striker>();
    player.Play("pulse");
    RunHeadless(e, 12);
    player.Play("pulse");  // already playing: not rewound
    RunHeadless(e, 12);    // 0.4 s in all
    // 0.4 s gives 1 + 2 * 0.4 = 1.8. Had the second Play rewound the clip, 0.2 s would give 1.4.
    EXPECT_NEAR(o.LocalScale().x, 1.8f, 1e-3f);
    EXPECT_EQ(speaker.said.size(), 1u);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    RunHeadless(e, 6);
    EXPECT_NEAR(o.LocalScale().x, 1.8f, 1e-3f);  // stopped where it was
    player.Play("pulse");
    RunHeadless(e, 6);
    // 0.1 s after a start from zero gives 1.2, so Stop did not leave a position to resume from.
    EXPECT_NEAR(o.LocalScale().x, 1.2f, 1e-3f);
    RunHeadless(e, 60);  // a loop runs on: one beat per 0.5 s cycle
    EXPECT_TRUE(player.IsPlaying());
    // One beat came before the stop. The restarted loop runs to 1.1 s and passes beats at 0.25 and
    // 0.75, which makes three.
    EXPECT_EQ(speaker.said.size(), 3u);
}

TEST_F(ClipPlayerComponent, AnotherClipTakesOver) {
    player.Play("banner");
    RunHeadless(e, 6);
    // No Stop is needed in between: naming a different clip replaces the one playing.
    player.Play("pulse");
    EXPECT_TRUE(player.IsPlaying("pulse"));
    EXPECT_FALSE(player.IsPlaying("banner"));
    EXPECT_EQ(player.CurrentClip()->Name, "pulse");
}

TEST_F(ClipPlayerComponent, AnUnknownClipIsRefusedAndLogged) {
    anim_test::LogCapture log;
    EXPECT_FALSE(player.Play("bounce"));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(log.CountContaining("\"bounce\""), 1);
}

TEST_F(ClipPlayerComponent, DisablingStopsIt) {
    player.Play("pulse");
    RunHeadless(e, 3);
    player.SetEnabled(false);
    EXPECT_FALSE(player.IsPlaying());
    player.SetEnabled(true);
    // Enabling does not resume the clip, and automatic play was not asked for in this fixture.
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ClipPlayerComponent, UnscaledModeRunsWhileGameTimeStands) {
    e.GetTime().timeScale = 0.0f;
    player.Play("pulse");
    RunHeadless(e, 6);
    EXPECT_FLOAT_EQ(o.LocalScale().x, 1.0f);
    // Changed while the clip is playing. The six frames before it added no time, so the 0.1 s
    // after it alone gives 1.2.
    player.UpdateMode = AnimatorUpdateMode::UnscaledTime;
    RunHeadless(e, 6);
    EXPECT_NEAR(o.LocalScale().x, 1.2f, 1e-3f);
}

TEST(ClipPlayerSetup, PlaysAutomaticallyWhenEnabled) {
    Engine e;
    Object& o = e.CreateObject("bubble");
    // Inactive before the component is added, so the clips and the flag are in place by the time
    // the player is first enabled.
    o.SetActive(false);
    auto& player = o.AddComponentWith<ClipPlayer>([](ClipPlayer& p) {
        p.AddClip(Pulse());
        p.PlayAutomatically = true;
    });
    EXPECT_FALSE(player.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(player.IsPlaying("pulse"));
}

TEST(ClipPlayerSetup, ABadClipIsNotAdded) {
    anim_test::LogCapture log;
    Engine e;
    auto& player = e.CreateObject("o").AddComponent<ClipPlayer>();
    auto bad = Pulse();
    bad->Length = -1.0f;
    player.AddClip(bad);
    EXPECT_TRUE(player.Clips().empty());
    // A refused clip must not become the default either, or Play without a name would look for a
    // clip that was never stored.
    EXPECT_TRUE(player.DefaultClip.empty());
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace engine
