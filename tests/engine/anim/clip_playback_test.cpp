/*
 * Drives ClipPlayback by hand, without an engine, against a recording target that keeps the
 * written values and counts the events. Each test plays a clip, calls Advance with steps of its
 * own choosing and compares the target with values worked out from the clip's straight-line curve.
 * Large steps are deliberate, since they cross clip ends, loop wraps and several events at once.
 */
#include "engine/anim/clip_playback.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/log_capture.h"
#include "engine/anim/recording_target.h"

namespace engine {
namespace {

std::shared_ptr<AnimClip> Pop(bool loop) {
    auto c = std::make_shared<AnimClip>();
    c->Name = "pop";
    c->Length = 0.5f;
    c->Loop = loop;
    // Within a cycle the scale is 1 + 2t, so a recorded value gives back the clip time.
    c->AddTrack("", AnimProperty::ScaleX, AnimationCurve::Linear(0, 1, 0.5f, 2));
    // Sits exactly on the clip's end, where an event is easily lost or fired twice.
    c->AddEvent(0.5f, "Done");
    return c;
}

TEST(ClipPlayback, ANonLoopingClipWritesItsLastFrameAndStops) {
    anim_test::RecordingTarget target;
    ClipPlayback p(&target);
    EXPECT_FALSE(p.IsPlaying());
    p.Play(Pop(false));
    EXPECT_TRUE(p.IsPlaying());
    p.Advance(0.25f);
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::ScaleX), 1.5f);
    EXPECT_TRUE(p.IsPlaying());
    p.Advance(1.0f);  // well past the end
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::ScaleX), 2.0f);
    EXPECT_EQ(target.Count("Done"), 1);
    EXPECT_FALSE(p.IsPlaying());
    // The time is held at the clip's length and does not run on to 1.25.
    EXPECT_DOUBLE_EQ(p.Time(), 0.5);
}

TEST(ClipPlayback, ALoopPlaysUntilStoppedAndStopKeepsTheLastValues) {
    anim_test::RecordingTarget target;
    ClipPlayback p(&target);
    p.Play(Pop(true));
    // Two cycles of 0.5 s and 0.1 s of a third: Done fires twice and the scale is 1 + 2 * 0.1 =
    // 1.2.
    p.Advance(1.1f);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(target.Count("Done"), 2);
    EXPECT_NEAR(target.Value("", AnimProperty::ScaleX), 1.2f, 1e-5f);
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    int writes = target.writes;
    p.Advance(0.3f);
    EXPECT_EQ(target.writes, writes);
    EXPECT_NEAR(target.Value("", AnimProperty::ScaleX), 1.2f, 1e-5f);
}

TEST(ClipPlayback, PlayRestartsAndAStartTimeSkipsEarlierEvents) {
    anim_test::RecordingTarget target;
    ClipPlayback p(&target);
    auto clip = Pop(false);
    clip->AddEvent(0.1f, "Early");
    p.Play(clip, 0.2f);
    // A step of zero still writes the pose at the start time: 1 + 2 * 0.2 = 1.4.
    p.Advance(0.0f);
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::ScaleX), 1.4f);
    p.Advance(0.5f);
    EXPECT_EQ(target.Count("Early"), 0);
    p.Play(clip);
    p.Advance(0.5f);
    EXPECT_EQ(target.Count("Early"), 1);
    // One Done from each play. Early is counted once, because the first play began at 0.2, behind
    // its 0.1.
    EXPECT_EQ(target.Count("Done"), 2);
}

TEST(ClipPlayback, AHandlerThatStopsEndsTheStep) {
    anim_test::RecordingTarget target;
    ClipPlayback p(&target);
    auto clip = Pop(true);
    clip->AddEvent(0.1f, "Halt");
    target.onEvent = [&](const std::string& f) {
        if (f == "Halt") p.Stop();
    };
    p.Play(clip);
    p.Advance(0.6f);  // crosses Halt, then Done and Halt again on the next loop
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(target.Count("Halt"), 1);
    // Stopping inside a handler drops the events that the same step had still to fire.
    EXPECT_EQ(target.Count("Done"), 0);
}

TEST(ClipPlayback, ABadClipIsNotPlayed) {
    anim_test::LogCapture log;
    anim_test::RecordingTarget target;
    ClipPlayback p(&target);
    auto clip = Pop(false);
    // Beyond the clip's 0.5 s, which makes the clip invalid.
    clip->Events[0].Time = 3.0f;
    p.Play(clip);
    EXPECT_FALSE(p.IsPlaying());
    p.Play(nullptr);
    EXPECT_FALSE(p.IsPlaying());
    // The invalid clip and the null one are logged separately, and neither throws.
    EXPECT_EQ(log.errors.size(), 2u);
}

}  // namespace
}  // namespace engine
