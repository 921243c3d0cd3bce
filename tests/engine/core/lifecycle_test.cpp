/*
 * Pins down when the engine makes its calls on components and in what order. Recorders append
 * lines such as "a.Update" to a journal, and a test clears the journal after its setup so that
 * comparing it whole catches missing, extra and misplaced calls. A frame first carries out
 * destroys asked for since the last one, then runs Start, the physics steps, Update and
 * LateUpdate, and ends with the destroys asked for on the way. The remaining tests cover
 * activation, templates, errors, transforms, sibling order and teardown.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/recorder.h"

using engine::Engine;
using engine::Object;
using testing_support::AddRecorder;
using testing_support::Journal;
using Lines = std::vector<std::string>;

namespace {

// About 0.0167 s, shorter than the 0.02 s physics step, so how many steps a frame gets depends on
// what earlier frames left over. Tests that compare per-frame calls exactly therefore stop game
// time.
constexpr float kDt = 1.0f / 60.0f;

TEST(Lifecycle, CreationAndEnableAtOnceThenStartBeforeFirstStep) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;  // no physics steps, to read the per-frame order alone
    Object& o = e.CreateObject("a");
    AddRecorder(o, j, "a");
    EXPECT_EQ(j, (Lines{"a.Awake", "a.OnEnable"}));
    j.clear();
    e.Frame(kDt);
    EXPECT_EQ(j, (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    j.clear();
    e.Frame(kDt);
    EXPECT_EQ(j, (Lines{"a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, PhysicsStepsComeBeforeUpdateAndFollowTheAccumulator) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    Object& o = e.CreateObject("a");
    AddRecorder(o, j, "a");
    j.clear();
    // 0.05 s of game time holds two 0.02 s steps; the remainder carries over to the next frame.
    e.Frame(0.05f);
    EXPECT_EQ(j, (Lines{"a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    j.clear();
    e.Frame(0.01f);  // 0.01 + 0.01 left over = one step
    EXPECT_EQ(j, (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Uncapped, 5 s would ask for 250 steps in one frame. The cap applies to game time only:
// unscaledDeltaTime still reports the whole 5 s.
TEST(Lifecycle, LongFrameIsCappedSoAStallNeverSnowballs) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    AddRecorder(e.CreateObject("a"), j, "a");
    e.Frame(5.0f);
    long steps = std::count(j.begin(), j.end(), "a.FixedUpdate");
    EXPECT_EQ(steps, 5);  // 0.1 s cap / 0.02 s step
    EXPECT_FLOAT_EQ(e.GetTime().deltaTime, 0.1f);
    EXPECT_FLOAT_EQ(e.GetTime().unscaledDeltaTime, 5.0f);
}

TEST(Lifecycle, TimeScaleZeroStopsGameTimeAndPhysicsButNotUpdates) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    AddRecorder(e.CreateObject("a"), j, "a");
    e.GetTime().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) e.Frame(kDt);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.Update"), 10);
    EXPECT_DOUBLE_EQ(e.GetTime().time, 0.0);
    // Compared with a tolerance because the total is summed frame by frame and picks up rounding.
    EXPECT_NEAR(e.GetTime().unscaledTime, 10 * kDt, 1e-6);
}

TEST(Lifecycle, ExecutionOrderBandsRunAfterDefaultComponents) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;
    Object& o = e.CreateObject("a");
    // Attached out of order on purpose: the order value must decide, not the order of attachment.
    // "plain2" is created last and on another object, yet runs before "move", because the sort
    // spans objects and only ties fall back to creation order.
    AddRecorder(o, j, "other", 30);
    AddRecorder(o, j, "move", 10);
    AddRecorder(o, j, "plain", 0);
    AddRecorder(o, j, "attack", 20);
    AddRecorder(e.CreateObject("b"), j, "plain2", 0);
    j.clear();
    e.Frame(kDt);
    Lines updates;
    // The journal also holds the Start and LateUpdate lines of this frame, so only the Update
    // lines are kept for the comparison.
    for (auto& l : j)
        if (l.ends_with(".Update")) updates.push_back(l);
    EXPECT_EQ(updates,
              (Lines{"plain.Update", "plain2.Update", "move.Update", "attack.Update", "other.Update"}));
}

TEST(Lifecycle, DestroyAskedBetweenFramesLandsBeforeTheNextFrame) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;
    Object& a = e.CreateObject("a");
    auto& ra = AddRecorder(a, j, "a");
    AddRecorder(e.CreateObject("b"), j, "b");
    auto handle = a.Handle();
    auto compHandle = engine::WeakOf(&ra);
    e.Frame(kDt);
    j.clear();
    e.Destroy(&a);
    EXPECT_TRUE(handle);  // still there until the frame ends
    e.Frame(kDt);
    // Asked for between frames, it lands before the next frame runs anything.
    EXPECT_EQ(j, (Lines{"a.OnDisable", "a.OnDestroy", "b.Update", "b.LateUpdate"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(compHandle);
    EXPECT_EQ(e.ObjectCount(), 1u);
}

// A destroy asked for in the middle of a frame is held until after LateUpdate, so code later in
// the same frame can still use the victim. Its OnDisable and OnDestroy close the frame instead of
// waiting for the next one.
TEST(Lifecycle, DestroyFromInsideUpdateStillRunsTheRestOfTheFrame) {
    struct Killer : engine::Component {
        Object* victim = nullptr;
        void Update() override { GetEngine().Destroy(victim); }
    };
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;
    Object& victim = e.CreateObject("v");
    AddRecorder(victim, j, "v", 5);
    e.CreateObject("k").AddComponentWith<Killer>([&](Killer& k) { k.victim = &victim; });
    j.clear();
    e.Frame(kDt);
    // The victim runs after the killer (order 5) and still gets this frame's calls.
    EXPECT_EQ(j, (Lines{"v.Start", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Engine e;
    Object& o = e.CreateObject("a");
    auto h = o.Handle();
    e.Destroy(&o, 0.5f);
    // 29 frames make about 0.483 s of game time, short of the delay; the 30th brings it to 0.5 s
    // and the object goes within that same frame.
    for (int i = 0; i < 29; ++i) e.Frame(kDt);
    EXPECT_TRUE(h);
    e.Frame(kDt);
    EXPECT_FALSE(h);
}

TEST(Lifecycle, ActivationRunsEnableAndDisableDownTheHierarchy) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;
    Object& parent = e.CreateObject("p");
    Object& child = e.CreateObject("c", &parent);
    Object& grandchild = e.CreateObject("g", &child);
    AddRecorder(parent, j, "p", 0, false);
    AddRecorder(child, j, "c", 0, false);
    AddRecorder(grandchild, j, "g", 0, false);
    j.clear();
    parent.SetActive(false);
    EXPECT_EQ(j, (Lines{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
    // Being active in the hierarchy needs the object and its ancestors to be switched on. The
    // grandchild's own switch is untouched, which is what lets it come back later without being
    // set again.
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    EXPECT_TRUE(grandchild.ActiveSelf());
    j.clear();
    child.SetActive(false);  // no change in the hierarchy: nothing is called
    EXPECT_TRUE(j.empty());
    // The child is still off by its own switch, so the walk stops there and the grandchild below
    // it stays silent as well.
    parent.SetActive(true);
    EXPECT_EQ(j, (Lines{"p.OnEnable"}));
    j.clear();
    child.SetActive(true);
    EXPECT_EQ(j, (Lines{"c.OnEnable", "g.OnEnable"}));
}

// A disable call that reorders its siblings must not make the walk skip or repeat one, however many
// children there are.
TEST(Lifecycle, DeactivationReachesEveryChildOnceWhileACallbackReordersThem) {
    struct MovesLastToFront : engine::Component {
        Journal* journal = nullptr;
        void OnDisable() override {
            journal->push_back(GetObject().Name());
            const auto& siblings = GetObject().Parent()->Children();
            // With three children this turns c0, c1, c2 into c2, c0, c1 while the parent is still
            // walking them. A walk by index over the live list would meet c0 again at index 1 and
            // never reach c2.
            siblings.back()->SetAsFirstSibling();
        }
    };
    for (int count : {3, 16, 17, 40}) {
        Journal j;
        Engine e;
        Object& parent = e.CreateObject("p");
        Lines want;
        for (int i = 0; i < count; ++i) {
            Object& child = e.CreateObject("c" + std::to_string(i), &parent);
            AddRecorder(child, j, child.Name(), 0, false);
            want.push_back(child.Name() + ".OnDisable");
        }
        parent.Children().front()->AddComponentWith<MovesLastToFront>(
            [&](MovesLastToFront& m) { m.journal = &j; });
        // The first child carries two components: its recorder writes "c0.OnDisable", then the
        // mover writes the bare name "c0", before the walk goes on to c1.
        want.insert(want.begin() + 1, "c0");
        j.clear();
        parent.SetActive(false);
        EXPECT_EQ(j, want) << count << " children";
        for (Object* child : parent.Children()) EXPECT_FALSE(child->ActiveInHierarchy());
    }
}

TEST(Lifecycle, ActivationReachesEveryChildInOrderHoweverManyThereAre) {
    for (int count : {1, 8, 9, 20}) {
        Journal j;  // outlives the engine, whose teardown still records
        Engine e;
        Object& parent = e.CreateObject("p");
        Lines disables, enables;
        for (int i = 0; i < count; ++i) {
            std::string tag = "c" + std::to_string(i);
            AddRecorder(e.CreateObject(tag, &parent), j, tag, 0, false);
            disables.push_back(tag + ".OnDisable");
            enables.push_back(tag + ".OnEnable");
        }
        j.clear();
        parent.SetActive(false);
        EXPECT_EQ(j, disables) << count << " children";
        j.clear();
        parent.SetActive(true);
        EXPECT_EQ(j, enables) << count << " children";
    }
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationAndSkipsFrames) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;
    Object& o = e.CreateObject("a");
    // Switched off before the component is attached, so even Awake is held back. A component
    // attached to an active object gets Awake and OnEnable at once.
    o.SetActive(false);
    AddRecorder(o, j, "a");
    e.Frame(kDt);
    EXPECT_TRUE(j.empty());
    o.SetActive(true);
    e.Frame(kDt);
    EXPECT_EQ(j, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentGetsNoStepsAndStartWaitsForEnable) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;
    Object& o = e.CreateObject("a");
    auto& r = AddRecorder(o, j, "a");
    r.SetEnabled(false);
    // Drops the Awake, OnEnable and OnDisable lines of the setup. Start has not run yet, as that
    // takes a frame with the component enabled, so it is still owed when the component is switched
    // back on.
    j.clear();
    e.Frame(kDt);
    EXPECT_TRUE(j.empty());
    r.SetEnabled(true);
    e.Frame(kDt);
    EXPECT_EQ(j, (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Component {
        Journal* j = nullptr;
        bool done = false;
        void Update() override {
            // Spawns once only; without the flag the second frame would add another "late" and its
            // creation calls to the journal.
            if (done) return;
            done = true;
            AddRecorder(GetEngine().CreateObject("late"), *j, "late");
        }
    };
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;
    e.CreateObject("s").AddComponentWith<Spawner>([&](Spawner& s) { s.j = &j; });
    e.Frame(kDt);
    // Awake and OnEnable run inside the Update that creates the component, but it gets neither
    // Start nor LateUpdate in that frame.
    EXPECT_EQ(j, (Lines{"late.Awake", "late.OnEnable"}));
    j.clear();
    e.Frame(kDt);
    EXPECT_EQ(j, (Lines{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, TemplateCopyIsBuiltFullyBeforeItsCreationCalls) {
    struct Reader : engine::Component {
        int value = 0;
        int seenAtAwake = -1;
        bool childSeen = false;
        void Awake() override {
            seenAtAwake = value;
            childSeen = GetObject().Find("Child") != nullptr;
        }
    };
    Engine e;
    e.RegisterTemplate("Cell", [](Object& root) {
        // The reader is attached before the child exists, and its value is set in the setup
        // function. Awake can see both only if the creation calls wait until the whole builder has
        // returned.
        root.AddComponentWith<Reader>([](Reader& r) { r.value = 7; });
        root.GetEngine().CreateObject("Child", &root);
    });
    Object& copy = e.Instantiate("Cell", {2, 3}, 45.0f);
    auto* r = copy.GetComponent<Reader>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->seenAtAwake, 7);
    EXPECT_TRUE(r->childSeen);
    EXPECT_NE(copy.Name().find("Cell"), std::string::npos);
    EXPECT_EQ(copy.Position(), (engine::Vec2{2, 3}));
    EXPECT_FLOAT_EQ(copy.Rotation(), 45.0f);
    EXPECT_THROW(e.Instantiate("Nope"), std::runtime_error);
}

TEST(Lifecycle, ATemplateCopyCanKeepThePlacementItsBuilderGaveIt) {
    Engine e;
    Object& parent = e.CreateObject("Parent");
    parent.SetPosition({10, 0});
    e.RegisterTemplate("Glow", [](Object& root) {
        root.SetLocalPosition({1.5f, -2.0f});
        root.SetRotation(30.0f);
    });
    struct Case {
        Object* parent;
        engine::Vec2 position;
    };
    // Without a parent the local placement is the world placement. Under the parent at (10, 0),
    // the local (1.5, -2) becomes (11.5, -2) in the world.
    for (const Case& c : {Case{nullptr, {1.5f, -2.0f}}, Case{&parent, {11.5f, -2.0f}}}) {
        Object& kept = e.InstantiateInPlace("Glow", c.parent);
        EXPECT_EQ(kept.Parent(), c.parent);
        EXPECT_EQ(kept.Position(), c.position);
        EXPECT_FLOAT_EQ(kept.Rotation(), 30.0f);
    }
    // The placing form still overrides what the builder set.
    Object& placed = e.Instantiate("Glow", {4, 5});
    EXPECT_EQ(placed.Position(), (engine::Vec2{4, 5}));
    EXPECT_FLOAT_EQ(placed.Rotation(), 0.0f);
    EXPECT_THROW(e.InstantiateInPlace("Nope"), std::runtime_error);
}

TEST(Lifecycle, ErrorInAComponentCallEndsThatCallOnlyAndIsLogged) {
    struct Thrower : engine::Component {
        void Update() override { throw std::runtime_error("Random Error"); }
    };
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;
    e.CreateObject("t").AddComponent<Thrower>();
    AddRecorder(e.CreateObject("after"), j, "after");
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level l, std::string_view, std::string_view m) {
        if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    j.clear();
    e.Frame(kDt);
    e.Frame(kDt);
    // The listener writes to the local errors vector by reference, so it must be removed before
    // the test returns; a later error would otherwise write to a dead vector.
    engine::log::RemoveListener(id);
    // One error for each of the two frames: a component that throws is not switched off, and its
    // next Update is called as usual.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Random Error"), std::string::npos);
    EXPECT_EQ(std::count(j.begin(), j.end(), "after.Update"), 2);
}

TEST(Lifecycle, TransformsComposeThroughParents) {
    Engine e;
    Object& p = e.CreateObject("p");
    p.SetPosition({10, 0});
    p.SetRotation(90);
    p.SetLocalScale({2, 2});
    Object& c = e.CreateObject("c", &p);
    // Scale applies first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2), and moves to (10, 2).
    c.SetLocalPosition({1, 0});
    EXPECT_NEAR(c.Position().x, 10, 1e-5);
    EXPECT_NEAR(c.Position().y, 2, 1e-5);
    EXPECT_FLOAT_EQ(c.Rotation(), 90);
    // Sets a world position, so the engine has to work back through the parent's position,
    // rotation and scale to find the local one.
    c.SetPosition({0, 0});
    EXPECT_NEAR(c.Position().x, 0, 1e-5);
    EXPECT_NEAR(c.Position().y, 0, 1e-5);
    // Reparenting keeps the world position.
    c.SetParent(nullptr);
    EXPECT_NEAR(c.Position().x, 0, 1e-5);
    // The parent's scale of 2 passes into the child's own on detaching, so its size in the world
    // does not change.
    EXPECT_FLOAT_EQ(c.LocalScale().x, 2);
}

TEST(Lifecycle, SiblingOrder) {
    Engine e;
    Object& p = e.CreateObject("p");
    Object& a = e.CreateObject("a", &p);
    Object& b = e.CreateObject("b", &p);
    Object& c = e.CreateObject("c", &p);
    a.SetAsLastSibling();
    EXPECT_EQ(p.Children(), (std::vector<Object*>{&b, &c, &a}));
    // The index is the place the child ends up in, and the others close up behind it: b, c, a
    // becomes c, b, a.
    c.SetSiblingIndex(0);
    EXPECT_EQ(p.Children(), (std::vector<Object*>{&c, &b, &a}));
    EXPECT_EQ(b.SiblingIndex(), 1);
    EXPECT_EQ(p.Find("b"), &b);
}

TEST(Lifecycle, EngineTeardownDestroysEverythingWithCalls) {
    Journal j;
    {
        Engine e;
        Object& keep = e.CreateObject("keep");
        e.DontDestroyOnLoad(&keep);
        AddRecorder(keep, j, "keep", 0, false);
    }
    EXPECT_EQ(j, (Lines{"keep.Awake", "keep.OnEnable", "keep.OnDisable", "keep.OnDestroy"}));
}

}  // namespace
