/*
 * Checks the clip functions that work without a player: collecting the events crossed by a step,
 * sampling tracks into a target and finding faults in clip data. The event rules are laid out as a
 * table in which each row gives a step and the names expected from it, in order. Times passed in
 * are not wrapped beforehand, so on a looping clip they run on past its length.
 */
#include "engine/anim/clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/case_name.h"
#include "engine/anim/recording_target.h"

namespace engine {
namespace {

using Names = std::vector<std::string>;

// One second long with events at its start, a quarter in, and its very end.
AnimClip EventClip(bool loop) {
    AnimClip c;
    c.Name = "c";
    c.Length = 1.0f;
    c.Loop = loop;
    c.AddEvent(1.0f, "End").AddEvent(0.0f, "Start").AddEvent(0.25f, "Quarter");  // any authoring order
    return c;
}

// A step covers the times after from up to and including to. With includeFrom set, from itself
// belongs to it as well, which a fresh start needs for events at its start time.
struct EventCase {
    const char* what;
    bool loop;
    double from, to;
    bool includeFrom;
    Names expected;
};

// GoogleTest finds this by argument type and prints the description instead of the raw bytes of
// the case.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.what;
}

class ClipEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(ClipEvents, FireExactlyTheEventsCrossed) {
    const EventCase& c = GetParam();
    AnimClip clip = EventClip(c.loop);
    // The result holds pointers, not copies, so the clip stays in a local until the names have
    // been read.
    std::vector<const AnimEvent*> out;
    CollectClipEvents(clip, c.from, c.to, c.includeFrom, out);
    Names names;
    for (const AnimEvent* e : out) names.push_back(e->Function);
    EXPECT_EQ(names, c.expected) << c.what;
}

// The last row traced: from 0.1 to 2.3 the loop passes Quarter at 0.25, End and Start at 1.0,
// Quarter at 1.25, End and Start at 2.0 and Quarter at 2.25, seven events. Leaving out the start
// of a step is what keeps adjoining steps from firing a shared boundary twice.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipEvents,
    ::testing::Values(
        EventCase{"a fresh start fires the event at the start time", false, 0, 0.1, true, {"Start"}},
        EventCase{"a later step does not fire it again", false, 0, 0.1, false, {}},
        EventCase{"an event inside the step", false, 0.1, 0.3, false, {"Quarter"}},
        EventCase{"an event exactly at the step's end", false, 0.1, 0.25, false, {"Quarter"}},
        EventCase{"an event exactly at the step's start was the last step's", false, 0.25, 0.3, false, {}},
        EventCase{"a frame that jumps past the end fires what it skipped",
                  false,
                  0.2,
                  5.0,
                  false,
                  {"Quarter", "End"}},
        EventCase{"after the end of a clip that does not loop nothing fires", false, 1.0, 3.0, false, {}},
        EventCase{"an empty step fires nothing", false, 0.3, 0.3, false, {}},
        EventCase{
            "a loop's wrap fires the end and then the next start", true, 0.9, 1.1, false, {"End", "Start"}},
        EventCase{"the start already fired at the wrap stays fired", true, 1.0, 1.3, false, {"Quarter"}},
        EventCase{"a step over two wraps fires each cycle's events",
                  true,
                  0.1,
                  2.3,
                  false,
                  {"Quarter", "End", "Start", "Quarter", "End", "Start", "Quarter"}}),
    anim_test::CaseName());

TEST(ClipEvents, AHugeStepOnALoopIsCapped) {
    AnimClip clip = EventClip(true);
    std::vector<const AnimEvent*> out;
    // A million cycles of three events would give about three million entries without the cap.
    CollectClipEvents(clip, 0.0, 1.0e6, false, out);
    EXPECT_GT(out.size(), 0u);
    // Allows one cycle more than the loop limit, times the three events of the clip.
    EXPECT_LE(out.size(), static_cast<size_t>((kMaxLoopsPerStep + 1) * clip.Events.size()));
}

TEST(ClipSampling, WritesEachTrackAndWrapsLoops) {
    AnimClip clip;
    clip.Name = "move";
    clip.Length = 1.0f;
    clip.AddTrack("", AnimProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 10))
        .AddTrack("body", AnimProperty::ColorA, AnimationCurve::Linear(0, 1, 1, 0))
        .AddCustomTrack("body", "glow", AnimationCurve::Constant(0, 1, 3));
    anim_test::RecordingTarget target;

    // At a quarter of the clip, x is 2.5 on its way from 0 to 10, and alpha is 0.75 on its way
    // from 1 to 0.
    SampleClip(clip, 0.25, target);
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::PositionX), 2.5f);
    EXPECT_FLOAT_EQ(target.Value("body", AnimProperty::ColorA), 0.75f);
    EXPECT_FLOAT_EQ(target.Value("body", AnimProperty::Custom, "glow"), 3.0f);

    SampleClip(clip, 1.25, target);  // past the end of a clip that does not loop: its last frame holds
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::PositionX), 10.0f);

    clip.Loop = true;
    // Two whole cycles drop out, so this samples 0.25 again and x returns to 2.5.
    SampleClip(clip, 2.25, target);
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::PositionX), 2.5f);
    // Unlike the sampling time, the normalised time is not wrapped: its whole part counts the
    // finished loops.
    EXPECT_DOUBLE_EQ(ClipNormalizedTime(clip, 2.25), 2.25);
}

TEST(ClipSampling, ActiveStepsAtItsKeysInsteadOfBlending) {
    AnimClip clip;
    clip.Name = "blink";
    clip.Length = 1.0f;
    // Eased from off to on: a blended value would already read "on" near the end.
    clip.AddTrack("light", AnimProperty::Active, AnimationCurve::EaseInOut(0, 0, 1, 1));
    anim_test::RecordingTarget target;
    // The eased curve is already at about 0.97 here, but the key at 0 still decides until the one
    // at 1.0 is reached.
    SampleClip(clip, 0.9, target);
    EXPECT_FALSE(target.active.at("light"));
    SampleClip(clip, 1.0, target);
    EXPECT_TRUE(target.active.at("light"));
}

TEST(ClipProblems, NameTheFirstThingWrong) {
    // Starts from a fresh valid clip for each change, so a reported problem can only come from
    // that change.
    auto problem = [](auto change) {
        AnimClip c = EventClip(false);
        change(c);
        return FindClipProblem(c);
    };
    // An empty string means no problem, and this also proves the unchanged clip valid.
    EXPECT_EQ(problem([](AnimClip&) {}), "");
    // The checks look for a fragment of the message, which leaves the rest of its wording free.
    EXPECT_NE(problem([](AnimClip& c) { c.Length = -1; }).find("length"), std::string::npos);
    // NaN compares false with any number, so a plain test for a negative length would let it
    // through.
    EXPECT_NE(problem([](AnimClip& c) { c.Length = std::nanf(""); }).find("length"), std::string::npos);
    EXPECT_NE(problem([](AnimClip& c) { c.Events[1].Time = 1.5f; }).find("outside the clip"),
              std::string::npos);
    EXPECT_NE(problem([](AnimClip& c) { c.Events[0].Function.clear(); }).find("no function"),
              std::string::npos);
    // The curve is empty as well, but the missing property name is what gets reported.
    EXPECT_NE(problem([](AnimClip& c) { c.AddCustomTrack("", "", {}); }).find("no property name"),
              std::string::npos);
}

}  // namespace
}  // namespace engine
