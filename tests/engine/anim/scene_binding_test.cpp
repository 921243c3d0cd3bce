// Where animators and clip players write while the tree under them changes: whatever a lookup by
// path and by component type would find at the moment of each write, never an object or component
// that has gone.
#include "engine/anim/anim.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/case_name.h"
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

// Holds a pose on "a/b": x = 2, alpha 0.5, intensity 7.
std::shared_ptr<AnimatorController> PoseOnAB() {
    auto c = std::make_shared<AnimatorController>();
    AnimClip clip;
    clip.Name = "pose";
    clip.Length = 1.0f;
    clip.Loop = true;
    clip.AddTrack("a/b", AnimProperty::PositionX, AnimationCurve::Constant(0, 1, 2))
        .AddTrack("a/b", AnimProperty::ColorA, AnimationCurve::Constant(0, 1, 0.5f))
        .AddCustomTrack("a/b", "intensity", AnimationCurve::Constant(0, 1, 7));
    c->AddClip(clip);
    c->AddLayer("Base").AddState("Pose", "pose");
    return c;
}

// An animated "holder" with a child "a"; cases add the objects they need and name them for checks.
struct Tree {
    LogCapture log;
    Engine e;
    Object& root = e.CreateObject("holder");
    Object& a = e.CreateObject("a", &root);
    std::map<std::string, Object*> objects;

    Object& Add(const std::string& label, const std::string& name, Object* parent) {
        Object& o = e.CreateObject(name, parent);
        objects[label] = &o;
        return o;
    }
    Object& At(const std::string& label) { return *objects.at(label); }
};

// Whether the pose reached an object: its position, its first tint and its glow.
bool Posed(const Object& o) {
    if (o.LocalPosition().x != 2.0f) return false;
    if (const auto* t = o.GetComponent<Tinted>(); t && t->color.a != 0.5f) return false;
    if (const auto* g = o.GetComponent<Glow>(); g && g->intensity != 7.0f) return false;
    return true;
}

// Puts an object back where no pose is, so a later frame shows whether the pose still reaches it.
void Unpose(Object& o) {
    o.SetLocalPosition({0, 0});
    if (auto* t = o.GetComponent<Tinted>()) t->color = Color::White();
    if (auto* g = o.GetComponent<Glow>()) g->intensity = 0;
}

struct HierarchyCase {
    const char* what;
    std::function<void(Tree&)> setup;   // before the animator's first frames
    std::function<void(Tree&)> change;  // between frames, after the animator has written
    const char* posedAfter;             // the object the pose must reach after the change, or null
    const char* untouchedAfter;         // an object it must no longer reach, or null
};

class BindingFollowsTheTree : public ::testing::TestWithParam<HierarchyCase> {};

TEST_P(BindingFollowsTheTree, WritesGoWhereALookupWouldFindThem) {
    const HierarchyCase& c = GetParam();
    Tree t;
    if (c.setup) c.setup(t);
    t.root.AddComponent<Animator>(PoseOnAB());
    RunHeadless(t.e, 3);
    c.change(t);
    for (auto& [label, o] : t.objects)
        if (o->IsAlive() && !o->IsDestroying()) Unpose(*o);
    RunHeadless(t.e, 2);
    if (c.posedAfter) {
        EXPECT_TRUE(Posed(t.At(c.posedAfter))) << c.posedAfter;
    }
    if (c.untouchedAfter) {
        Object& o = t.At(c.untouchedAfter);
        EXPECT_EQ(o.LocalPosition().x, 0.0f) << c.untouchedAfter;
        if (const auto* g = o.GetComponent<Glow>()) {
            EXPECT_EQ(g->intensity, 0.0f);
        }
    }
}

void WithTintAndGlow(Object& o) {
    o.AddComponent<Tinted>();
    o.AddComponent<Glow>();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingFollowsTheTree,
    ::testing::Values(
        HierarchyCase{"a child renamed onto the path",
                      [](Tree& t) { WithTintAndGlow(t.Add("x", "x", &t.a)); },
                      [](Tree& t) { t.At("x").SetName("b"); }, "x", nullptr},
        HierarchyCase{"the target renamed away",
                      [](Tree& t) { WithTintAndGlow(t.Add("b", "b", &t.a)); },
                      [](Tree& t) { t.At("b").SetName("c"); }, nullptr, "b"},
        HierarchyCase{"the target created later", nullptr,
                      [](Tree& t) { WithTintAndGlow(t.Add("b", "b", &t.a)); }, "b", nullptr},
        HierarchyCase{"the target destroyed: a sibling of the same name takes over",
                      [](Tree& t) {
                          WithTintAndGlow(t.Add("first", "b", &t.a));
                          WithTintAndGlow(t.Add("second", "b", &t.a));
                      },
                      [](Tree& t) { t.e.Destroy(&t.At("first")); }, "second", nullptr},
        HierarchyCase{"an object reparented onto the path",
                      [](Tree& t) { WithTintAndGlow(t.Add("b", "b", &t.e.CreateObject("elsewhere"))); },
                      [](Tree& t) { t.At("b").SetParent(&t.a); }, "b", nullptr},
        HierarchyCase{"the target reparented away",
                      [](Tree& t) { WithTintAndGlow(t.Add("b", "b", &t.a)); },
                      [](Tree& t) { t.At("b").SetParent(nullptr); }, nullptr, "b"},
        HierarchyCase{"siblings of the same name reordered",
                      [](Tree& t) {
                          WithTintAndGlow(t.Add("first", "b", &t.a));
                          WithTintAndGlow(t.Add("second", "b", &t.a));
                      },
                      [](Tree& t) { t.At("second").SetAsFirstSibling(); }, "second", "first"},
        HierarchyCase{"a parent on the path renamed",
                      [](Tree& t) { WithTintAndGlow(t.Add("b", "b", &t.a)); },
                      [](Tree& t) { t.a.SetName("z"); }, nullptr, "b"},
        HierarchyCase{"the colour and the float added later", [](Tree& t) { t.Add("b", "b", &t.a); },
                      [](Tree& t) { WithTintAndGlow(t.At("b")); }, "b", nullptr}),
    anim_test::CaseName{});

TEST(SceneBinding, ADestroyedColourGivesWayToTheNextOne) {
    Tree t;
    Object& b = t.Add("b", "b", &t.a);
    auto& first = b.AddComponent<Tinted>();
    auto& second = b.AddComponent<Tinted>();
    t.root.AddComponent<Animator>(PoseOnAB());
    RunHeadless(t.e, 2);
    EXPECT_EQ(first.color.a, 0.5f);
    EXPECT_EQ(second.color.a, 1.0f);
    t.e.Destroy(&first);
    RunHeadless(t.e, 3);  // the first tint is freed at the end of the first of these frames
    EXPECT_EQ(second.color.a, 0.5f);
}

TEST(SceneBinding, TargetsDestroyedAndMadeAgainAreFoundAfresh) {
    // Run under the address sanitizer, this also shows that nothing writes into freed objects.
    Tree t;
    WithTintAndGlow(t.Add("b", "b", &t.a));
    t.root.AddComponent<Animator>(PoseOnAB());
    RunHeadless(t.e, 2);
    for (int round = 0; round < 4; ++round) {
        t.e.Destroy(&t.At("b"));
        RunHeadless(t.e, 3);  // freed, and the pose finds nothing
        Object& again = t.Add("b", "b", &t.a);
        WithTintAndGlow(again);
        RunHeadless(t.e, 1);
        EXPECT_TRUE(Posed(again)) << round;
        // A component destroyed on its own goes too.
        t.e.Destroy(again.GetComponent<Glow>());
        RunHeadless(t.e, 2);
        auto& glow = again.AddComponent<Glow>();
        RunHeadless(t.e, 1);
        EXPECT_EQ(glow.intensity, 7.0f) << round;
    }
    // Each missing thing is logged once, however often the tree changed around it.
    EXPECT_EQ(t.log.CountContaining("has no child \"a/b\""), 1);
}

// A float whose setter changes the tree in the middle of a sample: the tracks after it see the change.
struct Saboteur : Component, AnimatedFloats {
    std::function<void()> act;
    Saboteur() {
        RegisterAnimatedFloat("trip", [this](float) {
            if (act) act();
            act = nullptr;
        });
    }
};

// Reads positions after the animators have written, before the frame's destructions land.
struct Probe : Component {
    const Object* watched = nullptr;
    float x = -1.0f;
    void LateUpdate() override { x = watched->LocalPosition().x; }
};

TEST(SceneBinding, AChangeMadeByAnEarlierTrackReachesTheLaterOnes) {
    Tree t;
    auto& saboteur = t.root.AddComponent<Saboteur>();
    Object& first = t.Add("first", "b", &t.a);
    Object& second = t.Add("second", "b", &t.a);
    Object& third = t.Add("third", "b", &t.a);
    auto c = std::make_shared<AnimatorController>();
    AnimClip clip;
    clip.Name = "pose";
    clip.Length = 1.0f;
    clip.AddCustomTrack("", "trip", AnimationCurve::Constant(0, 1, 1))
        .AddTrack("a/b", AnimProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 60));
    c->AddClip(clip);
    c->AddLayer("Base").AddState("Pose", "pose");
    t.root.AddComponent<Animator>(c);
    auto& probe = t.e.CreateObject("probe").AddComponentWith<Probe>([&](Probe& p) { p.watched = &first; });
    RunHeadless(t.e, 2);
    EXPECT_NEAR(first.LocalPosition().x, 2.0f, 1e-3f);
    EXPECT_EQ(second.LocalPosition().x, 0.0f);

    // Renamed by the first track, the target is not the second track's any more.
    saboteur.act = [&] { first.SetName("gone"); };
    t.e.Frame(kHeadlessFrameDelta);
    EXPECT_NEAR(first.LocalPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(second.LocalPosition().x, 3.0f, 1e-3f);

    // Destroyed by the first track, it is gone for lookups at once, though freed only at the frame's end.
    probe.watched = &second;
    saboteur.act = [&] { t.e.Destroy(&second); };
    t.e.Frame(kHeadlessFrameDelta);
    EXPECT_NEAR(probe.x, 3.0f, 1e-3f);
    EXPECT_NEAR(third.LocalPosition().x, 4.0f, 1e-3f);
}

// A float a component offers only once asked to, after the clip first bound its tracks.
struct LateGlow : Component, AnimatedFloats {
    float intensity = 0.0f;
    void Offer() {
        RegisterAnimatedFloat("intensity", [this](float v) { intensity = v; });
    }
    void OfferAgainDoubled() {
        RegisterAnimatedFloat("intensity", [this](float v) { intensity = 2 * v; });
    }
};

TEST(SceneBinding, FloatsOfferedOrReplacedAfterBindingAreSetAsByName) {
    Tree t;
    Object& b = t.Add("b", "b", &t.a);
    auto& glow = b.AddComponent<Glow>();
    auto& late = b.AddComponent<LateGlow>();
    t.root.AddComponent<Animator>(PoseOnAB());
    RunHeadless(t.e, 2);
    EXPECT_EQ(glow.intensity, 7.0f);
    EXPECT_EQ(late.intensity, 0.0f);  // nothing by that name yet

    // No change to the tree: the bound tracks must still find what a lookup by name would.
    late.Offer();
    RunHeadless(t.e, 1);
    EXPECT_EQ(late.intensity, 7.0f);
    late.OfferAgainDoubled();
    glow.intensity = 0.0f;
    RunHeadless(t.e, 1);
    EXPECT_EQ(late.intensity, 14.0f);
    EXPECT_EQ(glow.intensity, 7.0f);
}

TEST(SceneBinding, ALaterReceiverTakesEventsAndADestroyedOneNoLonger) {
    LogCapture log;
    Engine e;
    Object& m = e.CreateObject("monster");
    auto c = std::make_shared<AnimatorController>();
    AnimClip beat;
    beat.Name = "beat";
    beat.Length = 0.5f;
    beat.Loop = true;
    beat.AddEvent(0.25f, "DoAttack");
    c->AddClip(beat);
    c->AddLayer("Base").AddState("Beat", "beat");
    m.AddComponent<Animator>(c);
    RunHeadless(e, 30);  // one event, nobody takes it
    EXPECT_EQ(log.CountContaining("\"DoAttack\""), 1);

    auto& first = m.AddComponent<Striker>();
    RunHeadless(e, 30);
    EXPECT_EQ(first.strikes, 1);
    auto& second = m.AddComponent<Striker>();
    RunHeadless(e, 30);
    EXPECT_EQ(first.strikes, 2);
    EXPECT_EQ(second.strikes, 1);
    e.Destroy(&first);
    RunHeadless(e, 60);
    EXPECT_EQ(second.strikes, 3);
    e.Destroy(&second);
    RunHeadless(e, 60);
    EXPECT_EQ(log.CountContaining("\"DoAttack\""), 1);
}

TEST(SceneBinding, AClipPlayerFollowsItsClipsWhenOneReplacesAnother) {
    Engine e;
    Object& o = e.CreateObject("notice");
    Object& p = e.CreateObject("p", &o);
    Object& q = e.CreateObject("q", &o);
    auto& player = o.AddComponent<ClipPlayer>();
    auto make = [](const char* path, float x) {
        auto clip = std::make_shared<AnimClip>();
        clip->Name = "pop";
        clip->Length = 0.2f;
        clip->AddTrack(path, AnimProperty::PositionX, AnimationCurve::Constant(0, 0.2f, x));
        return clip;
    };
    for (int round = 0; round < 3; ++round) {
        p.SetLocalPosition({0, 0});
        q.SetLocalPosition({0, 0});
        const bool onP = round % 2 == 0;
        // The clip played last goes with the one replacing it; a new one may take its place in memory.
        player.AddClip(make(onP ? "p" : "q", float(round + 1)));
        ASSERT_TRUE(player.Play("pop"));
        RunHeadless(e, 20);
        EXPECT_EQ((onP ? p : q).LocalPosition().x, float(round + 1)) << round;
        EXPECT_EQ((onP ? q : p).LocalPosition().x, 0.0f) << round;
    }
}

}  // namespace
}  // namespace engine
