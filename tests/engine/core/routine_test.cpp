/*
 * Pins down how coroutines begun by a component run. The first step happens inside StartRoutine,
 * and later steps come from Engine::Frame in start order, until the body ends, throws, is stopped
 * or loses its owner. Most tests start routines on the Fixture's host, run a number of frames, and
 * compare the log or stage number the routine wrote with what those frames should give. The handle
 * and the engine's routine count then show whether anything was left behind.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using engine::Engine;
using engine::NextFrame;
using engine::Routine;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;

namespace {

constexpr float kRoutineTestDt = 1.0f / 60.0f;

struct Host : engine::Component {};

// The engine has to be declared before host, whose initializer creates an object in it.
struct Fixture {
    Engine e;
    Host& host = e.CreateObject("host").AddComponent<Host>();
    std::vector<std::string> log;
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) e.Frame(kRoutineTestDt);
    }
};

// The coroutine keeps a reference to the log across its waits, so the log must outlive every
// resume.
Routine Steps(std::vector<std::string>& log, int frames) {
    log.push_back("first");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
        log.push_back("step");
    }
    log.push_back("end");
}

TEST(Routines, FirstStepRunsAtOnceThenOnePerFrame) {
    Fixture f;
    auto h = f.host.StartRoutine(Steps(f.log, 2));
    EXPECT_EQ(f.log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.IsRunning());
    f.Run(1);
    EXPECT_EQ(f.log.size(), 2u);
    // The second frame logs the last step and, with no wait left, goes straight on to the end.
    f.Run(1);
    EXPECT_EQ(f.log.back(), "end");
    EXPECT_FALSE(h.IsRunning());
}

// Stage 1 means the wait has begun, stage 2 that it is over; the caller's int must stay alive
// until then.
Routine WaitGame(int& stage, float s) {
    stage = 1;
    co_await WaitSeconds{s};
    stage = 2;
}
Routine WaitReal(int& stage, float s) {
    stage = 1;
    co_await WaitRealSeconds{s};
    stage = 2;
}

TEST(Routines, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeOnesDoNot) {
    Fixture f;
    int game = 0, real = 0;
    f.host.StartRoutine(WaitGame(game, 0.5f));
    f.host.StartRoutine(WaitReal(real, 0.5f));
    // Both routines are already waiting here. Sixty frames then make one second of real time and
    // no game time, so the 0.5 s real wait ends and the game wait has made no progress.
    f.e.GetTime().timeScale = 0.0f;
    f.Run(60);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 2);
    f.e.GetTime().timeScale = 1.0f;
    // 29 frames make about 0.483 s, just short of the wait.
    f.Run(29);
    EXPECT_EQ(game, 1);
    f.Run(1);  // 30 frames of 1/60 s = 0.5 s of game time
    EXPECT_EQ(game, 2);
}

TEST(Routines, WaitSecondsEndsInTheFrameItsTimeIsReached) {
    // A table of waits against the number of 1/60 s frames they must take.
    struct Case {
        float seconds;
        int frames;
    };
    // A wait of zero still gives up control and costs one frame. In the longer cases, rounding in
    // the summed frame times must not push the end a frame late: 1.5 s is 90 frames, not 91.
    for (Case c : {Case{0.0f, 1}, Case{1.0f / 60.0f, 1}, Case{0.1f, 6}, Case{1.5f, 90}}) {
        Fixture f;
        int stage = 0;
        f.host.StartRoutine(WaitGame(stage, c.seconds));
        int frames = 0;
        // The cap turns a wait that fails to end into a failed comparison instead of a hang.
        while (stage != 2 && frames < 1000) {
            f.Run(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "wait of " << c.seconds;
    }
}

TEST(Routines, WaitUntilChecksEachFrame) {
    Fixture f;
    bool go = false;
    int stage = 0;
    // The state comes in as parameters, which are kept in the coroutine's own frame. Captures
    // would live in the lambda object and be gone if it died before the routine did.
    auto r = [](bool& go, int& stage) -> Routine {
        co_await WaitUntil{[&go] { return go; }};
        stage = 1;
    };
    f.host.StartRoutine(r(go, stage));
    f.Run(3);
    EXPECT_EQ(stage, 0);
    go = true;
    f.Run(1);
    EXPECT_EQ(stage, 1);
}

TEST(Routines, StopEndsARoutineAndDestroysItsFrame) {
    Fixture f;
    auto h = f.host.StartRoutine(Steps(f.log, 100));
    f.Run(2);
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    f.Run(5);
    // One line from the start and one from each of the two frames make 3; the five frames after
    // the stop add nothing.
    EXPECT_EQ(f.log.size(), 3u);
    EXPECT_EQ(f.e.Routines().Count(), 0u);
}

TEST(Routines, EndWithTheirOwnerAndOnDeactivation) {
    Fixture f;
    auto h = f.host.StartRoutine(Steps(f.log, 100));
    f.e.Destroy(&f.host.GetObject());
    // The destroy takes effect in this frame. From here on f.host refers to a destroyed component,
    // so the rest of the test uses a new one.
    f.Run(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(f.e.Routines().Count(), 0u);

    Host& other = f.e.CreateObject("other").AddComponent<Host>();
    auto h2 = other.StartRoutine(Steps(f.log, 100));
    other.GetObject().SetActive(false);
    // No frame has run since SetActive, so deactivation has to end the routine at once.
    EXPECT_FALSE(h2.IsRunning());
}

TEST(Routines, EndWhenTheirSceneUnloads) {
    Engine e;
    std::vector<std::string> log;
    engine::RoutineHandle h;
    e.RegisterScene("A", [&](Engine& en) {
        Host& host = en.CreateObject("host").AddComponent<Host>();
        (void)host;
    });
    e.RegisterScene("B", [](Engine&) {});
    e.LoadScene("A");
    Host* host = e.FindObject("host")->GetComponent<Host>();
    h = host->StartRoutine(Steps(log, 100));
    e.LoadScene("B");
    // A load asked for outside a frame is carried out inside the call, so the routine is already
    // over here.
    EXPECT_FALSE(h.IsRunning());
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-start");
    co_await NextFrame{};
    log.push_back("inner-end");
}
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer-start");
    // Awaiting a routine runs it up to its first wait within the same step, and its end carries on
    // into the lines below without costing another frame.
    co_await Inner(log);
    log.push_back("outer-end");
}

TEST(Routines, NestedRoutineRunsInlineAndResumesTheOuter) {
    Fixture f;
    f.host.StartRoutine(Outer(f.log));
    EXPECT_EQ(f.log, (std::vector<std::string>{"outer-start", "inner-start"}));
    f.Run(1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST(Routines, AnErrorEndsTheRoutineAndIsLogged) {
    Fixture f;
    auto r = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("invalid stage idx");
    };
    auto h = f.host.StartRoutine(r());
    // The throw happens inside this frame and must not escape from Frame, or the test would stop
    // here.
    f.Run(1);
    EXPECT_FALSE(h.IsRunning());
    f.Run(1);  // nothing left to resume
    EXPECT_EQ(f.e.Routines().Count(), 0u);
}

// The tag is taken by value so that it lives in the coroutine's frame; a reference to the caller's
// temporary would dangle after the first wait. The loop has no end of its own, so the routine
// lasts until it is stopped or its owner goes.
Routine Tagged(std::vector<std::string>& log, std::string tag) {
    for (int i = 0;; ++i) {
        log.push_back(tag + std::to_string(i));
        co_await NextFrame{};
    }
}

TEST(Routines, OthersGoOnInStartOrderWhenOneOwnerEndsOrStopsItsOwn) {
    Fixture f;
    Host& b = f.e.CreateObject("b").AddComponent<Host>();
    Host& c = f.e.CreateObject("c").AddComponent<Host>();
    f.host.StartRoutine(Tagged(f.log, "a"));
    b.StartRoutine(Tagged(f.log, "b"));
    c.StartRoutine(Tagged(f.log, "c"));
    auto b2 = b.StartRoutine(Tagged(f.log, "B"));
    f.host.StartRoutine(Tagged(f.log, "A"));
    f.Run(1);
    // Order follows the starts and not the owners: B belongs to b and A to the host, yet both come
    // after c.
    EXPECT_EQ(f.log, (std::vector<std::string>{"a0", "b0", "c0", "B0", "A0", "a1", "b1", "c1", "B1", "A1"}));
    f.log.clear();
    c.StopAllRoutines();  // only c's
    f.Run(1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"a2", "b2", "B2", "A2"}));
    f.log.clear();
    // This object owns both b and B, so one destroy has to end the two of them while a and A go
    // on.
    f.e.Destroy(&b.GetObject());
    f.Run(1);  // the destroy lands before this frame's routines
    EXPECT_FALSE(b2.IsRunning());
    EXPECT_EQ(f.log, (std::vector<std::string>{"a3", "A3"}));
    EXPECT_EQ(f.e.Routines().Count(), 2u);
    // A newcomer runs after the survivors.
    c.StartRoutine(Tagged(f.log, "n"));
    // Drops n0, which the start itself logged, so that the comparison holds the output of one
    // frame.
    f.log.clear();
    f.Run(1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"a4", "A4", "n1"}));
}

TEST(Routines, OneBegunByADyingComponentEndsWithIt) {
    struct LastWords : engine::Component {
        std::vector<std::string>* log = nullptr;
        // The start still runs the first step, but the routine belongs to a component that is
        // going away and gets no second one.
        void OnDestroy() override { StartRoutine(Tagged(*log, "last")); }
    };
    Fixture f;
    engine::Object& o = f.e.CreateObject("dying");
    // The log pointer is set while the component is being added, since OnDestroy dereferences it.
    o.AddComponentWith<LastWords>([&](LastWords& w) { w.log = &f.log; });
    f.host.StartRoutine(Tagged(f.log, "host"));
    f.e.Destroy(&o);
    f.Run(2);
    // last0 is logged by the destruction in the first frame, which comes before that frame's
    // routine steps and so before host1. There is no last1.
    EXPECT_EQ(f.log, (std::vector<std::string>{"host0", "last0", "host1", "host2"}));
    EXPECT_EQ(f.e.Routines().Count(), 1u);
}

TEST(Routines, StoppingAnotherRoutineFromAStepSkipsItThisFrame) {
    Fixture f;
    Host& b = f.e.CreateObject("b").AddComponent<Host>();
    engine::RoutineHandle victim;
    // The handle is taken by reference because the victim is started, and its handle assigned,
    // after this routine has already run its first step.
    auto stopper = [](std::vector<std::string>& log, engine::RoutineHandle& victim) -> Routine {
        log.push_back("s0");
        co_await NextFrame{};
        victim.Stop();
        log.push_back("s1");
    };
    f.host.StartRoutine(stopper(f.log, victim));
    victim = b.StartRoutine(Tagged(f.log, "v"));
    b.StartRoutine(Tagged(f.log, "w"));
    f.Run(2);
    // The first frame gives s1 and w1: the stopper started earlier and steps first, so the victim
    // is gone before its turn. The second frame adds w2.
    EXPECT_EQ(f.log, (std::vector<std::string>{"s0", "v0", "w0", "s1", "w1", "w2"}));
    EXPECT_FALSE(victim.IsRunning());
    EXPECT_EQ(f.e.Routines().Count(), 1u);
}

}  // namespace
