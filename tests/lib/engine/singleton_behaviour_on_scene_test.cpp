/*
 * Checks the slot, one for each class, that gives access to a scene's component. Adding a
 * component fills the slot at once and destroying one empties it. The slot outlives any single
 * engine, so the first test needs that no Alpha is left registered when it starts.
 */
#include "lib/engine/singleton_behaviour_on_scene.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

using TesselLib::Engine::SingletonBehaviourOnScene;

namespace {
// Each struct passes itself as the template argument, which gives it a slot of its own.
struct Alpha : SingletonBehaviourOnScene<Alpha> {};
struct Beta : SingletonBehaviourOnScene<Beta> {};
constexpr float kDt = 1.0f / 60.0f;
}  // namespace

TEST(SingletonBehaviourOnScene, EmptyUntilCreatedAndClearedOnDestroy) {
    engine::Engine e;
    EXPECT_EQ(Alpha::Instance(), nullptr);
    engine::Object& o = e.CreateObject("alpha");
    Alpha& a = o.AddComponent<Alpha>();
    EXPECT_EQ(Alpha::Instance(), &a);
    e.Destroy(&o);
    e.Frame(kDt);
    EXPECT_EQ(Alpha::Instance(), nullptr);
}

TEST(SingletonBehaviourOnScene, ASceneChangeRegistersTheNewScenesObject) {
    engine::Engine e;
    e.RegisterScene("one", [](engine::Engine& en) { en.CreateObject("a1").AddComponent<Alpha>(); });
    e.RegisterScene("two", [](engine::Engine& en) { en.CreateObject("a2").AddComponent<Alpha>(); });
    e.LoadScene("one");
    e.Frame(kDt);
    ASSERT_NE(Alpha::Instance(), nullptr);
    EXPECT_EQ(Alpha::Instance()->GetObject().Name(), "a1");
    e.LoadScene("two");
    e.Frame(kDt);
    ASSERT_NE(Alpha::Instance(), nullptr);
    // Since destroying any Alpha clears the slot, a1 has to be gone before a2 registers; the other
    // order would leave null here.
    EXPECT_EQ(Alpha::Instance()->GetObject().Name(), "a2");
}

TEST(SingletonBehaviourOnScene, TheLaterOfTwoWinsAndDestroyingEitherClears) {
    engine::Engine e;
    engine::Object& first = e.CreateObject("first");
    first.AddComponent<Alpha>();
    engine::Object& second = e.CreateObject("second");
    Alpha& later = second.AddComponent<Alpha>();
    EXPECT_EQ(Alpha::Instance(), &later);
    e.Destroy(&first);
    e.Frame(kDt);
    // The slot is cleared without asking who filled it: the second component is still alive, yet
    // Instance is null. Null therefore does not prove that none exists.
    EXPECT_EQ(Alpha::Instance(), nullptr);
}

TEST(SingletonBehaviourOnScene, SlotsOfDifferentClassesAreIndependent) {
    engine::Engine e;
    engine::Object& oa = e.CreateObject("a");
    oa.AddComponent<Alpha>();
    Beta& b = e.CreateObject("b").AddComponent<Beta>();
    e.Destroy(&oa);
    e.Frame(kDt);
    EXPECT_EQ(Alpha::Instance(), nullptr);
    EXPECT_EQ(Beta::Instance(), &b);
}
