/*
 * Checks AnimationCurve: evaluation between and beyond its keys, the ordering of keys and the
 * tangents set by the helper constructors. Evaluation is table-driven, and the expected values
 * come from a separate Hermite formula or from hand arithmetic, so that an error in the curve is
 * not repeated in the test. Keys are written as time, value, in tangent, out tangent, with omitted
 * tangents left at their defaults.
 */
#include "engine/anim/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/case_name.h"

namespace engine {
namespace {

// Cubic Hermite written out independently of the curve, for the expected values.
float Hermite(float p0, float m0, float p1, float m1, float s) {
    // s runs from 0 at p0 to 1 at p1. The tangents are per unit of s, so callers multiply a key's
    // slope by the segment's length in seconds: a slope of 3 over 2 s is passed as 6.
    return (2 * s * s * s - 3 * s * s + 1) * p0 + (s * s * s - 2 * s * s + s) * m0 +
           (-2 * s * s * s + 3 * s * s) * p1 + (s * s * s - s * s) * m1;
}

struct EvalCase {
    const char* what;
    AnimationCurve curve;
    float t;
    float expected;
};

// Lets GoogleTest print the description rather than the bytes of the curve.
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << c.what;
}

class CurveEvaluate : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CurveEvaluate, GivesTheExpectedValue) {
    const EvalCase& c = GetParam();
    // The tolerance absorbs float rounding, since the curve and the formula may order their
    // arithmetic differently.
    EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;
}

// Two keys 2 s apart with different tangents: (t=1, v=2, out=3) and (t=3, v=-1, in=0.5).
const AnimationCurve kBent({{1, 2, 0, 3}, {3, -1, 0.5f, 0}});
// Three keys with the middle one sharp: its in and out tangents differ.
const AnimationCurve kThree({{0, 0, 0, 1}, {1, 1, -2, 4}, {3, 0, 0, 0}});

// The sharp-key rows catch mixed-up tangents. At 1.5, kThree is a quarter into a 2 s segment:
// 0.84375 * 1 + 0.140625 * 8 = 1.96875. At 0.5 it is halfway through a 1 s segment: 0.125 * 1 +
// 0.5 * 1 + 0.125 * 2 = 0.875. An infinite tangent must not enter the formula at all: the left
// key's value holds until the next key.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveEvaluate,
    ::testing::Values(
        EvalCase{"no keys", AnimationCurve(), 0.7f, 0.0f},
        EvalCase{"one key, before", AnimationCurve({{2, 5, 1, 1}}), -10.0f, 5.0f},
        EvalCase{"one key, after", AnimationCurve({{2, 5, 1, 1}}), 10.0f, 5.0f},
        EvalCase{"before the first key holds it", kBent, 0.0f, 2.0f},
        EvalCase{"after the last key holds it", kBent, 100.0f, -1.0f},
        EvalCase{"on the first key", kBent, 1.0f, 2.0f}, EvalCase{"on the last key", kBent, 3.0f, -1.0f},
        // s = 0.25: tangents scale by the segment's 2 s.
        EvalCase{"quarter way, from the basis", kBent, 1.5f, Hermite(2, 3 * 2, -1, 0.5f * 2, 0.25f)},
        // h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875 at s = 0.25:
        // 0.84375*2 + 0.140625*6 + 0.15625*(-1) + (-0.046875)*1 = 2.328125
        EvalCase{"quarter way, by hand", kBent, 1.5f, 2.328125f},
        EvalCase{"middle key's out tangent drives the right segment", kThree, 1.5f,
                 Hermite(1, 4 * 2, 0, 0, 0.25f)},
        EvalCase{"middle key's in tangent drives the left segment", kThree, 0.5f, Hermite(0, 1, 1, -2, 0.5f)},
        EvalCase{"linear is a straight line", AnimationCurve::Linear(0, 10, 4, 2), 1.0f, 8.0f},
        EvalCase{"ease in-out is symmetric at the middle", AnimationCurve::EaseInOut(0, 0, 2, 1), 1.0f, 0.5f},
        EvalCase{"ease in-out starts slowly", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.1f,
                 Hermite(0, 0, 1, 0, 0.1f)},
        EvalCase{"constant", AnimationCurve::Constant(0, 1, 7), 0.3f, 7.0f},
        EvalCase{"infinite tangent steps",
                 AnimationCurve({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}}), 0.9f,
                 1.0f}),
    anim_test::CaseName());

TEST(AnimationCurve, KeysStaySortedAndSameTimeReplaces) {
    AnimationCurve c;
    EXPECT_TRUE(c.AddKey({2, 20}));
    EXPECT_TRUE(c.AddKey({0, 0}));
    EXPECT_TRUE(c.AddKey({1, 10}));
    // Counts as success although no key is added: the value 10 at this time gives way to 11, so
    // three keys remain.
    EXPECT_TRUE(c.AddKey({1, 11}));
    EXPECT_FALSE(c.AddKey({std::nanf(""), 3}));
    // An infinite value is refused, whereas the table above uses an infinite tangent on purpose.
    EXPECT_FALSE(c.AddKey({3, std::numeric_limits<float>::infinity()}));
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_EQ(c.Keys()[1].time, 1.0f);
    EXPECT_EQ(c.Keys()[1].value, 11.0f);
    EXPECT_EQ(c.Keys()[2].time, 2.0f);
}

TEST(AnimationCurve, LastKeyTime) {
    // A curve without keys reports 0.
    EXPECT_EQ(AnimationCurve().LastKeyTime(), 0.0f);
    EXPECT_EQ(AnimationCurve({{0.5f, 1}}).LastKeyTime(), 0.5f);
    // The keys are given out of order, so the answer must be the latest time, not the time of the
    // last one listed.
    EXPECT_EQ(AnimationCurve({{2.5f, 1}, {-1, 0}, {1, 3}}).LastKeyTime(), 2.5f);
}

TEST(AnimationCurve, HelpersSetTheirTangents) {
    AnimationCurve lin = AnimationCurve::Linear(1, 0, 3, 4);
    ASSERT_EQ(lin.Keys().size(), 2u);
    for (const Keyframe& k : lin.Keys()) {
        // The slope of the line: (4 - 0) / (3 - 1) = 2, on both sides of both keys.
        EXPECT_FLOAT_EQ(k.inTangent, 2.0f);
        EXPECT_FLOAT_EQ(k.outTangent, 2.0f);
    }
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (const Keyframe& k : ease.Keys()) {
        EXPECT_EQ(k.inTangent, 0.0f);
        EXPECT_EQ(k.outTangent, 0.0f);
    }
}

TEST(AnimationCurve, NanTimeGivesTheFirstValue) {
    // NaN is neither before nor after any key, so the search for a segment needs a defined result:
    // the first key's value.
    EXPECT_EQ(AnimationCurve::Linear(0, 3, 1, 5).Evaluate(std::nanf("")), 3.0f);
}

}  // namespace
}  // namespace engine
