#include "engine/anim/state_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/log_capture.h"
#include "engine/anim/recording_target.h"

namespace engine {
namespace {

constexpr float kMachineStep = 1.0f / 60.0f;

AnimClip MakeClip(std::string name, float length, bool loop, float y) {
    AnimClip c;
    c.Name = std::move(name);
    c.Length = length;
    c.Loop = loop;
    // Each clip holds its own height, so the written value shows which clip played last.
    c.AddTrack("", AnimProperty::PositionY, AnimationCurve::Constant(0, length, y));
    c.AddTrack("", AnimProperty::PositionX, AnimationCurve::Linear(0, 0, length, 1));
    return c;
}

// A walking monster: idles, walks while "Walk" is set, attacks on the "Attack" trigger from any state
// and goes back to idling when the attack has played out; it runs above a "Speed" of 2, flees while
// "Mood" is 3 and hops on the "Hop" trigger, but only from walking.
std::shared_ptr<AnimatorController> Monster() {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Attack").AddTrigger("Hop").AddBool("Walk").AddFloat("Speed").AddInt("Mood").AddFloat(
        "Aspd", 1);
    c->AddClip(MakeClip("idle", 1.0f, true, 1));
    c->AddClip(MakeClip("walk", 0.5f, true, 2));
    AnimClip attack = MakeClip("attack", 0.6f, false, 3);
    attack.AddEvent(0.3f, "DoAttack");
    c->AddClip(attack);
    c->AddClip(MakeClip("run", 0.4f, true, 4));
    c->AddClip(MakeClip("flee", 1.0f, true, 5));
    c->AddClip(MakeClip("hop", 0.2f, false, 6));
    AnimLayer& l = c->AddLayer("Base");
    l.DefaultState = "Idle";
    l.AddState("Walk", "walk").AddState("Idle", "idle").AddState("Attack", "attack", 1.0f, "Aspd");
    l.AddState("Run", "run").AddState("Flee", "flee").AddState("Hop", "hop");
    l.AddTransition(kAnyState, "Attack").When("Attack");
    l.AddTransition("Attack", "Idle").WithExitTime(1.0f);
    l.AddTransition("Idle", "Walk").When("Walk", ConditionMode::If);
    l.AddTransition("Walk", "Idle").When("Walk", ConditionMode::IfNot);
    l.AddTransition("Walk", "Hop").When("Hop");
    l.AddTransition("Hop", "Walk").WithExitTime(1.0f);
    l.AddTransition("Walk", "Run").When("Speed", ConditionMode::Greater, 2);
    l.AddTransition("Run", "Walk").When("Speed", ConditionMode::Less, 2);
    l.AddTransition("Idle", "Flee").When("Mood", ConditionMode::Equals, 3);
    l.AddTransition("Flee", "Idle").When("Mood", ConditionMode::NotEqual, 3);
    return c;
}

struct MachineFixture : ::testing::Test {
    anim_test::RecordingTarget target;
    AnimatorStateMachine m{Monster(), &target};

    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kMachineStep)); i < n; ++i) m.Advance(kMachineStep);
    }
    float Height() const { return target.Value("", AnimProperty::PositionY); }
};

using StateMachine = MachineFixture;

TEST_F(StateMachine, StartsInTheDefaultState) {
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(Height(), 1.0f);
}

TEST_F(StateMachine, ATriggerFiresOneTransitionAndIsConsumed) {
    m.Advance(kMachineStep);
    m.SetTrigger("Attack");
    EXPECT_TRUE(m.GetBool("Attack"));
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(Height(), 3.0f);  // the entered state is sampled at once
    EXPECT_FALSE(m.GetBool("Attack"));
    // Played out, the attack goes back to idling, and the spent trigger does not start another.
    Run(1.0f);
    EXPECT_EQ(m.CurrentStateName(), "Idle");
    EXPECT_EQ(target.Count("DoAttack"), 1);
}

TEST_F(StateMachine, ATriggerNoTransitionCanUseYetWaitsForOne) {
    m.SetTrigger("Hop");  // only walking can hop
    Run(0.5f);
    EXPECT_EQ(m.CurrentStateName(), "Idle");
    EXPECT_TRUE(m.GetBool("Hop"));
    m.SetBool("Walk", true);
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Walk");
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Hop");
    EXPECT_FALSE(m.GetBool("Hop"));
    m.ResetTrigger("Hop");
    Run(0.3f);
    EXPECT_EQ(m.CurrentStateName(), "Walk");  // back after the hop, and no second hop
    Run(0.3f);
    EXPECT_EQ(m.CurrentStateName(), "Walk");
}

TEST_F(StateMachine, ResetTriggerWithdrawsIt) {
    m.SetTrigger("Attack");
    m.ResetTrigger("Attack");
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Idle");
}

TEST_F(StateMachine, BooleansSwitchBothWays) {
    m.SetBool("Walk", true);
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(Height(), 2.0f);
    Run(1.0f);
    EXPECT_EQ(m.CurrentStateName(), "Walk");  // a bool holds, unlike a trigger
    m.SetBool("Walk", false);
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Idle");
}

TEST_F(StateMachine, FloatsCompareStrictly) {
    m.SetBool("Walk", true);
    m.Advance(kMachineStep);
    m.SetFloat("Speed", 2.0f);
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Walk");  // 2 is not above 2
    m.SetFloat("Speed", 2.5f);
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(m.GetFloat("Speed"), 2.5f);
    m.SetFloat("Speed", 1.0f);
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Walk");
}

TEST_F(StateMachine, IntegersCompareExactly) {
    m.SetInteger("Mood", 2);
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Idle");
    m.SetInteger("Mood", 3);
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Flee");
    EXPECT_EQ(m.GetInteger("Mood"), 3);
    m.SetInteger("Mood", 4);
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(), "Idle");
}

TEST_F(StateMachine, AnyStateDoesNotRestartTheStateItLeadsTo) {
    m.SetTrigger("Attack");
    m.Advance(kMachineStep);
    m.Advance(0.1f);
    m.SetTrigger("Attack");  // a second attack asked for while attacking
    m.Advance(0.1f);
    EXPECT_EQ(m.CurrentStateName(), "Attack");
    EXPECT_NEAR(m.NormalizedTime(), 0.2f / 0.6f, 1e-4f);
}

TEST_F(StateMachine, PlayStartsAStateByNameFromANormalisedTime) {
    m.SetBool("Walk", true);  // or walking would give way to idling at once
    ASSERT_TRUE(m.Play("Walk", 0, 0.5f));
    EXPECT_EQ(m.CurrentStateName(), "Walk");
    m.Advance(0.0f);
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::PositionX), 0.5f);
    AnimatorStateInfo info = m.CurrentStateInfo();
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_FLOAT_EQ(info.NormalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.Length, 0.5f);
    EXPECT_TRUE(info.Loop);
}

TEST_F(StateMachine, PlayFromATimeFiresOnlyTheEventsFromThere) {
    m.Play("Attack", 0, 0.6f);  // past the strike at 0.5
    Run(0.5f);
    EXPECT_EQ(target.Count("DoAttack"), 0);
    m.Play("Attack", 0, 0.5f);  // exactly at the strike
    m.Advance(kMachineStep);
    EXPECT_EQ(target.Count("DoAttack"), 1);
    m.Play("Attack", 0, 0.0f);
    Run(0.6f);
    EXPECT_EQ(target.Count("DoAttack"), 2);
}

TEST_F(StateMachine, PlayWithoutATimeLetsAPlayingStateGoOn) {
    m.SetBool("Walk", true);
    m.Play("Walk");
    Run(0.2f);
    float before = m.NormalizedTime();
    ASSERT_GT(before, 0.3f);
    EXPECT_TRUE(m.Play("Walk"));
    EXPECT_FLOAT_EQ(m.NormalizedTime(), before);
    m.Play("Walk", 0, 0.0f);
    EXPECT_FLOAT_EQ(m.NormalizedTime(), 0.0f);
    m.Play("Idle");  // another state starts at its beginning
    EXPECT_FLOAT_EQ(m.NormalizedTime(), 0.0f);
}

TEST_F(StateMachine, PlayingAnUnknownStateOrLayerIsRefusedAndLogged) {
    anim_test::LogCapture log;
    EXPECT_FALSE(m.Play("Dance"));
    EXPECT_FALSE(m.Play("Walk", 1));
    EXPECT_EQ(m.CurrentStateName(), "Idle");
    EXPECT_EQ(log.CountContaining("Dance"), 1);
    EXPECT_EQ(log.CountContaining("no layer 1"), 1);
}

TEST_F(StateMachine, AnEventFiresOncePerPlayEvenWhenAFrameJumpsOverIt) {
    m.Play("Attack", 0, 0.0f);
    m.Advance(0.05f);
    m.Advance(0.5f);  // from 0.05 s to 0.55 s: the strike at 0.3 s lies inside
    EXPECT_EQ(target.Count("DoAttack"), 1);
    Run(1.0f);
    EXPECT_EQ(target.Count("DoAttack"), 1);
}

TEST_F(StateMachine, ALoopingStateFiresItsEventsEachCycle) {
    auto c = Monster();
    c->Clips[0].AddEvent(0.5f, "Breathe");  // idle: 1 s, looping
    AnimatorStateMachine idle(c, &target);
    for (int i = 0; i < 180; ++i) idle.Advance(kMachineStep);  // 3 s
    EXPECT_EQ(target.Count("Breathe"), 3);
    idle.Advance(2.0f);  // one long frame over two cycles
    EXPECT_EQ(target.Count("Breathe"), 5);
}

TEST_F(StateMachine, AHandlerThatSwitchesStateEndsTheStep) {
    target.onEvent = [&](const std::string& f) {
        if (f == "DoAttack") m.Play("Walk", 0, 0.0f);
    };
    m.Play("Attack", 0, 0.0f);
    m.Advance(0.59f);  // crosses the strike; the exit time is not reached
    EXPECT_EQ(m.CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(m.NormalizedTime(), 0.0f);
}

TEST_F(StateMachine, ASpeedParameterPacesItsState) {
    m.SetFloat("Aspd", 2.0f);
    m.Play("Attack", 0, 0.0f);
    m.Advance(0.15f);
    EXPECT_NEAR(m.NormalizedTime(), 0.5f, 1e-5f);
    m.SetFloat("Aspd", -1.0f);  // counts as a stop, never as playing backwards
    m.Advance(0.15f);
    EXPECT_NEAR(m.NormalizedTime(), 0.5f, 1e-5f);
}

TEST_F(StateMachine, ExitTimeBelowOneOnALoopPassesOncePerCycle) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Bored");
    c->AddClip(MakeClip("idle", 1.0f, true, 1)).AddClip(MakeClip("yawn", 0.1f, false, 2));
    AnimLayer& l = c->AddLayer("Base");
    l.AddState("Idle", "idle").AddState("Yawn", "yawn");
    l.AddTransition("Idle", "Yawn").When("Bored").WithExitTime(0.5f);
    l.AddTransition("Yawn", "Idle").WithExitTime(1.0f);
    AnimatorStateMachine yawner(c, &target);
    yawner.SetBool("Bored", true);
    int yawns = 0;
    std::string last;
    for (int i = 0; i < 60 * 3; ++i) {
        yawner.Advance(kMachineStep);
        if (yawner.CurrentStateName() == "Yawn" && last != "Yawn") ++yawns;
        last = yawner.CurrentStateName();
    }
    // Idle restarts at 0 after each yawn, so each yawn waits for half a second of idling.
    EXPECT_EQ(yawns, 5);
}

TEST_F(StateMachine, UnknownParametersAreLoggedOncePerName) {
    anim_test::LogCapture log;
    for (int i = 0; i < 5; ++i) m.SetTrigger("Atack");
    m.SetFloat("Walk", 1.0f);  // a bool, not a float
    EXPECT_EQ(log.CountContaining("\"Atack\""), 1);
    EXPECT_EQ(log.CountContaining("\"Walk\" is a bool"), 1);
    EXPECT_FALSE(m.GetBool("Walk"));
}

TEST_F(StateMachine, ResetRestoresDefaults) {
    m.SetBool("Walk", true);
    m.SetFloat("Aspd", 3.0f);
    m.Advance(kMachineStep);
    m.Reset();
    EXPECT_EQ(m.CurrentStateName(), "Idle");
    EXPECT_FALSE(m.GetBool("Walk"));
    EXPECT_FLOAT_EQ(m.GetFloat("Aspd"), 1.0f);
}

TEST(StateMachineLayers, EachLayerPlaysItsOwnStatesAndTheLaterOneWins) {
    auto c = std::make_shared<AnimatorController>();
    c->AddClip(MakeClip("low", 1, true, 1))
        .AddClip(MakeClip("high", 1, true, 9))
        .AddClip(MakeClip("mid", 1, true, 5));
    c->AddLayer("Base").AddState("Low", "low");
    c->AddLayer("Top").AddState("Empty", "").AddState("High", "high").AddState("Mid", "mid");
    anim_test::RecordingTarget target;
    AnimatorStateMachine m(c, &target);
    m.Advance(kMachineStep);
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::PositionY), 1.0f);  // the top layer's first state is empty
    ASSERT_TRUE(m.Play("High", 1, 0.0f));
    m.Advance(kMachineStep);
    EXPECT_EQ(m.CurrentStateName(0), "Low");
    EXPECT_EQ(m.CurrentStateName(1), "High");
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::PositionY), 9.0f);
    EXPECT_FALSE(m.Play("High", 0));  // not a state of the base layer
}

TEST(StateMachineSetup, ABadControllerIsRefused) {
    auto c = Monster();
    c->Layers[0].AddTransition("Idle", "Nowhere").When("Walk");
    EXPECT_THROW(AnimatorStateMachine m(c), AnimDataError);
    EXPECT_THROW(AnimatorStateMachine m(nullptr), AnimDataError);
}

}  // namespace
}  // namespace engine
