/*
 * Runs Animator components inside a headless Engine and checks what reaches the scene: transforms,
 * colours, component floats, activity and named events. Apart from the first test, the cases share
 * one idle/attack controller, whose curves are chosen so that a rotation reading tells both the
 * state and the time in it. Time passes only through Frame and RunHeadless, so the expected values
 * follow from frame counts at 60 frames per second. The later tests cover what interrupts an
 * animator: stopped game time, disabling, failing or missing receivers, and controllers that are
 * refused.
 */
#include "engine/anim/anim.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/log_capture.h"
#include "engine/anim/scene_components.h"
#include "engine/core/engine.h"
#include "engine/platform/drivers.h"

namespace engine {
namespace {

using anim_test::Glow;
using anim_test::LogCapture;
using anim_test::Striker;
using anim_test::Tinted;

// Tests that need exactly one step pass this to Frame, which keeps them on the same 1/60 s grid as
// RunHeadless.
constexpr float kFrame = kHeadlessFrameDelta;

// Idles; on "Attack" plays a 0.6 s attack whose blow lands at 0.3 s, then idles again.
std::shared_ptr<AnimatorController> MonsterController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Attack");
    AnimClip idle;
    idle.Name = "idle";
    idle.Length = 1.0f;
    idle.Loop = true;
    // Turns 90 degrees per second, so the angle gives the idle time: 0.5 s reads 45.
    idle.AddTrack("", AnimProperty::Rotation, AnimationCurve::Linear(0, 0, 1, 90));
    AnimClip attack;
    attack.Name = "attack";
    attack.Length = 0.6f;
    // The value -10 lies outside the 0 to 90 range of idle, so a single reading shows which state
    // wrote the rotation.
    attack.AddTrack("", AnimProperty::Rotation, AnimationCurve::Constant(0, 0.6f, -10));
    attack.AddEvent(0.1f, "Say", AnimEventArg::FromText("grr")).AddEvent(0.3f, "DoAttack");
    // The order matters to a test below that reaches the attack clip as Clips[1].
    c->AddClip(idle).AddClip(attack);
    AnimLayer& l = c->AddLayer("Base");
    l.AddState("Idle", "idle").AddState("Attack", "attack");
    // Leaving from any state lets the trigger start the attack wherever the layer stands.
    l.AddTransition(kAnyState, "Attack").When("Attack");
    // No condition is attached, so the attack returns to idle by time alone.
    l.AddTransition("Attack", "Idle").WithExitTime(1.0f);
    return c;
}

TEST(AnimatorComponent, WritesTransformColourFloatsAndActivityIntoChildren) {
    Engine e;
    Object& root = e.CreateObject("monster");
    Object& body = e.CreateObject("body", &root);
    // Nested two levels deep, so the track path "effects/fx" has to be followed from the
    // animator's object through a grandchild.
    Object& fx = e.CreateObject("fx", &e.CreateObject("effects", &root));
    auto& tint = body.AddComponent<Tinted>();
    auto& glow = body.AddComponent<Glow>();

    auto c = std::make_shared<AnimatorController>();
    AnimClip clip;
    clip.Name = "pose";
    clip.Length = 1.0f;
    // Constant curves make the expected values independent of the time reached, so one frame is
    // enough to check them.
    clip.AddTrack("body", AnimProperty::PositionX, AnimationCurve::Constant(0, 1, 2))
        .AddTrack("body", AnimProperty::PositionY, AnimationCurve::Constant(0, 1, -3))
        .AddTrack("body", AnimProperty::ScaleY, AnimationCurve::Constant(0, 1, 0.5f))
        .AddTrack("body", AnimProperty::Rotation, AnimationCurve::Constant(0, 1, 45))
        .AddTrack("body", AnimProperty::ColorG, AnimationCurve::Constant(0, 1, 0.25f))
        .AddTrack("body", AnimProperty::ColorA, AnimationCurve::Constant(0, 1, 0.5f))
        .AddCustomTrack("body", "intensity", AnimationCurve::Constant(0, 1, 7))
        .AddTrack("effects/fx", AnimProperty::Active, AnimationCurve::Constant(0, 1, 0));
    c->AddClip(clip);
    c->AddLayer("Base").AddState("Pose", "pose");
    root.AddComponent<Animator>(c);

    e.Frame(kFrame);
    EXPECT_EQ(body.LocalPosition(), Vec2(2, -3));
    // Only ScaleY has a track, so x keeps its 1 while y becomes 0.5.
    EXPECT_EQ(body.LocalScale(), Vec2(1, 0.5f));
    EXPECT_FLOAT_EQ(body.LocalRotation(), 45.0f);
    EXPECT_EQ(tint.color, Color(1, 0.25f, 1, 0.5f));  // channels without a track keep their value
    EXPECT_FLOAT_EQ(glow.intensity, 7.0f);
    EXPECT_FALSE(fx.ActiveSelf());
    // The tracks name children by path, so the object that carries the animator must not move
    // itself.
    EXPECT_EQ(root.LocalPosition(), Vec2(0, 0));

    // Holding the pose moves nothing: physics would read each transform write as a teleport.
    uint64_t version = body.TransformVersion();
    RunHeadless(e, 5);
    EXPECT_EQ(body.TransformVersion(), version);
}

TEST(AnimatorComponent, EventsCallTheNamedOperationOncePerPlay) {
    Engine e;
    Object& m = e.CreateObject("monster");
    auto& striker = m.AddComponent<Striker>();
    auto& animator = m.AddComponent<Animator>(MonsterController());
    RunHeadless(e, 10);
    animator.SetTrigger("Attack");
    RunHeadless(e, 60);  // 1 s: the attack plays out and the monster idles again
    // The attack lasts 36 frames and its blow falls at 0.3 s, around frame 18, so the 60 frames
    // contain one full play and one strike.
    EXPECT_EQ(striker.strikes, 1);
    EXPECT_EQ(striker.said, std::vector<std::string>{"grr"});
    EXPECT_EQ(animator.CurrentStateInfo().Name, "Idle");

    // Restarted while playing, the attack strikes again.
    animator.Play("Attack", 0, 0.0f);
    // Past the blow at 0.3 s but short of the end at 0.6 s, so the next Play really interrupts a
    // running attack.
    RunHeadless(e, 24);  // 0.4 s
    animator.Play("Attack", 0, 0.0f);
    RunHeadless(e, 24);
    // One strike from the trigger and one from each of the two Play calls. A restart that kept the
    // old event position would lose the last one.
    EXPECT_EQ(striker.strikes, 3);
}

TEST(AnimatorComponent, ParametersSetInUpdateShowTheSameFrame) {
    struct Driver : Component {
        // Update uses this pointer without a check, so the setup callback has to fill it before
        // the first frame.
        Animator* animator = nullptr;
        void Update() override { animator->SetTrigger("Attack"); }
    };
    Engine e;
    Object& m = e.CreateObject("monster");
    auto& animator = m.AddComponent<Animator>(MonsterController());
    // The driver is added after the animator and runs its Update after it, yet the animator steps later.
    m.AddComponentWith<Driver>([&](Driver& d) { d.animator = &animator; });
    e.Frame(kFrame);
    EXPECT_EQ(animator.CurrentStateInfo().Name, "Attack");
    // Idle cannot produce -10, so the attack pose itself, not just the state change, arrived
    // within the frame.
    EXPECT_FLOAT_EQ(m.LocalRotation(), -10.0f);
}

TEST(AnimatorComponent, NormalModeStopsWithGameTimeAndUnscaledModeRunsOn) {
    Engine e;
    Object& a = e.CreateObject("paused");
    Object& b = e.CreateObject("menu");
    auto& normal = a.AddComponent<Animator>(MonsterController());
    auto& unscaled = b.AddComponent<Animator>(MonsterController());
    unscaled.UpdateMode = AnimatorUpdateMode::UnscaledTime;
    // Set before the first frame, so the normal animator never receives any time and its readings
    // stay at exactly 0.
    e.GetTime().timeScale = 0.0f;
    RunHeadless(e, 30);
    EXPECT_FLOAT_EQ(normal.CurrentStateInfo().NormalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(a.LocalRotation(), 0.0f);
    // 30 frames are 0.5 s of real time, half of the 1 s idle clip, which puts the rotation at 45.
    EXPECT_NEAR(unscaled.CurrentStateInfo().NormalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(b.LocalRotation(), 45.0f, 1e-2f);

    e.GetTime().timeScale = 0.5f;
    RunHeadless(e, 30);
    // The same 30 frames now count half: 0.5 s * 0.5 = 0.25 s, starting from the 0 where this
    // animator stood.
    EXPECT_NEAR(normal.CurrentStateInfo().NormalizedTime, 0.25f, 1e-4f);
}

TEST(AnimatorComponent, DisabledItStandsStillAndEnabledAgainStartsOver) {
    Engine e;
    Object& m = e.CreateObject("monster");
    auto& animator = m.AddComponent<Animator>(MonsterController());
    RunHeadless(e, 30);
    animator.SetEnabled(false);
    float rotation = m.LocalRotation();
    RunHeadless(e, 30);
    // A further 0.5 s of stepping would have carried the idle rotation on from 45.
    EXPECT_FLOAT_EQ(m.LocalRotation(), rotation);
    EXPECT_NEAR(animator.CurrentStateInfo().NormalizedTime, 0.5f, 1e-4f);

    // Set while disabled, to show that starting over also drops a pending trigger instead of
    // attacking at once.
    animator.SetTrigger("Attack");
    animator.SetEnabled(true);  // a pooled monster coming back
    // Read without running a frame in between, so the reset has to happen in SetEnabled itself.
    EXPECT_FLOAT_EQ(animator.CurrentStateInfo().NormalizedTime, 0.0f);
    EXPECT_FALSE(animator.GetBool("Attack"));

    // From here the state survives. Idle has just restarted at 0, so 15 frames bring it to 0.25,
    // and the 15 inactive frames must add nothing. Deactivating the object is used this time
    // instead of disabling the component.
    animator.KeepStateOnDisable = true;
    RunHeadless(e, 15);
    m.SetActive(false);
    RunHeadless(e, 15);
    m.SetActive(true);
    EXPECT_NEAR(animator.CurrentStateInfo().NormalizedTime, 0.25f, 1e-4f);
}

TEST(AnimatorComponent, AFailingHandlerIsLoggedAndTheAnimatorGoesOn) {
    // Declared before the engine, so it is built first and destroyed last.
    LogCapture log;
    Engine e;
    Object& m = e.CreateObject("monster");
    auto& failing = m.AddComponent<Striker>();
    auto& other = m.AddComponent<Striker>();
    failing.fail = true;
    auto& animator = m.AddComponent<Animator>(MonsterController());
    animator.Play("Attack", 0, 0.0f);
    RunHeadless(e, 60);
    EXPECT_EQ(other.strikes, 1);  // every receiver gets the event
    EXPECT_EQ(log.CountContaining("strike failed"), 1);
    EXPECT_EQ(animator.CurrentStateInfo().Name, "Idle");
}

TEST(AnimatorComponent, MissingReceiversChildrenAndControllersAreLoggedOnce) {
    LogCapture log;
    Engine e;
    Object& m = e.CreateObject("monster");
    auto c = MonsterController();
    // Adds a track for a child that does not exist. The controller is changed before the animator
    // receives it.
    c->Clips[1].AddTrack("ghost", AnimProperty::PositionX, AnimationCurve::Constant(0, 1, 1));
    auto& animator = m.AddComponent<Animator>(c);
    for (int i = 0; i < 3; ++i) {
        animator.Play("Attack", 0, 0.0f);
        // 40 frames are about 0.67 s, past the blow at 0.3 s, so the unanswered event and the
        // missing child come up in all three rounds and could be logged three times.
        RunHeadless(e, 40);
    }
    EXPECT_EQ(log.CountContaining("\"DoAttack\""), 1);
    EXPECT_EQ(log.CountContaining("\"ghost\""), 1);

    auto& bare = e.CreateObject("bare").AddComponent<Animator>();
    bare.SetTrigger("Attack");
    bare.SetBool("Walk", true);
    EXPECT_FALSE(bare.Play("Idle"));
    // Three calls were made on the bare animator, yet they share one message.
    EXPECT_EQ(log.CountContaining("has no controller"), 1);
    e.Frame(kFrame);  // stepping without a controller does nothing
}

TEST(AnimatorComponent, AnInactiveObjectDoesNotStep) {
    Engine e;
    Object& m = e.CreateObject("monster");
    auto& animator = m.AddComponent<Animator>(MonsterController());
    animator.KeepStateOnDisable = true;  // so a start-over cannot hide a step taken while inactive
    m.SetActive(false);
    RunHeadless(e, 30);
    m.SetActive(true);
    // Had it stepped, the 30 frames would show 0.5 here and a rotation of 45 below.
    EXPECT_FLOAT_EQ(animator.CurrentStateInfo().NormalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(m.LocalRotation(), 0.0f);
}

TEST(AnimatorComponent, ChangingTheControllerFromItsOwnEventIsRefused) {
    struct Swapper : Component, AnimationEventReceiver {
        Swapper() {
            // The handler runs while the animator is still delivering its events, the moment at
            // which replacing the controller would pull the playing clip from under it.
            RegisterAnimationEvent("DoAttack",
                                   [this] { GetComponent<Animator>()->SetController(MonsterController()); });
        }
    };
    LogCapture log;
    Engine e;
    Object& m = e.CreateObject("monster");
    m.AddComponent<Swapper>();
    auto& animator = m.AddComponent<Animator>(MonsterController());
    const AnimatorController* before = animator.Controller();
    animator.Play("Attack", 0, 0.0f);
    // 0.5 s passes the blow at 0.3 s once and stops before the attack ends, so exactly one swap is
    // attempted.
    RunHeadless(e, 30);
    EXPECT_EQ(animator.Controller(), before);
    EXPECT_EQ(log.CountContaining("SetController"), 1);
    animator.SetController(MonsterController());  // outside its events it is fine
    // The argument is created before the old controller can be released, so the two addresses
    // cannot coincide.
    EXPECT_NE(animator.Controller(), before);
}

TEST(AnimatorComponent, ABadControllerLeavesTheOldOne) {
    Engine e;
    auto& animator = e.CreateObject("m").AddComponent<Animator>(MonsterController());
    auto bad = MonsterController();
    // No clip has this name, so the first state points nowhere. SetController must find that
    // before it replaces anything, or the exception would leave the animator half changed.
    bad->Layers[0].States[0].Clip = "missing";
    const AnimatorController* before = animator.Controller();
    EXPECT_THROW(animator.SetController(bad), AnimDataError);
    EXPECT_EQ(animator.Controller(), before);
}

}  // namespace
}  // namespace engine
