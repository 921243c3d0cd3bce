/*
 * Checks who owns state: engine-wide state outlives scene loads, scene state starts from its
 * defaults with each load, and two engines share neither. The facades are statics that look up the
 * current engine when they are used, which is the engine running a build or a component call, or
 * else the newest one alive. OwnedRegistering writes through both facades from Awake and
 * OnDestroy, and the tests then read each engine directly to see which one was reached.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/state_facade.h"

namespace {

struct OwnedTally {
    int count = 0;
};
struct OwnedSeenNames {
    std::vector<std::string> names;
};

// A static facade of the kind the game uses, over one engine-wide member.
struct OwnedTallyFacade {
    static inline engine::EngineField<&OwnedTally::count> Count;
};

// Notes, in its own engine's scene list, every object it wakes on.
class OwnedRegistering : public engine::Component {
  public:
    static inline engine::SceneList<OwnedRegistering*> Live;

  protected:
    void Awake() override {
        Live.push_back(this);
        ++OwnedTallyFacade::Count;
    }
    void OnDestroy() override {
        // The named type makes the facade convert to the real vector of the engine that is running
        // this call; std::erase deduces its types from a vector and needs one here.
        std::vector<OwnedRegistering*>& live = Live;
        std::erase(live, this);
    }
};

TEST(OwnedState, EngineStateLastsAcrossSceneLoadsAndSceneStateStartsAfreshWithEachScene) {
    engine::Engine e;
    e.RegisterScene("a", [](engine::Engine&) {});
    e.EngineState<OwnedTally>().count = 3;
    // The same type is held once in each store, so the 3 and the 5 must not overwrite one another.
    e.SceneState<OwnedTally>().count = 5;
    e.SceneState<OwnedSeenNames>().names.push_back("before");
    // Kept to show below that the load leaves the same object in place, not a new one with an
    // equal count.
    OwnedTally* engineWide = &e.EngineState<OwnedTally>();
    e.LoadScene("a");
    EXPECT_EQ(&e.EngineState<OwnedTally>(), engineWide);
    EXPECT_EQ(e.EngineState<OwnedTally>().count, 3);
    EXPECT_EQ(e.SceneState<OwnedTally>().count, 0);
    EXPECT_TRUE(e.SceneState<OwnedSeenNames>().names.empty());
}

TEST(OwnedState, TwoEnginesShareNothing) {
    engine::Engine a, b;
    a.EngineState<OwnedTally>().count = 1;
    b.SceneState<OwnedTally>().count = 2;
    EXPECT_EQ(b.EngineState<OwnedTally>().count, 0);
    EXPECT_EQ(a.SceneState<OwnedTally>().count, 0);
}

TEST(OwnedState, TheCurrentEngineIsTheOneRunningElseTheNewestAlive) {
    // Holds as long as no engine from an earlier test is still alive.
    EXPECT_EQ(engine::Engine::Current(), nullptr);
    EXPECT_THROW(engine::Engine::RequireCurrent(), std::logic_error);
    auto a = std::make_unique<engine::Engine>();
    auto b = std::make_unique<engine::Engine>();
    EXPECT_EQ(engine::Engine::Current(), b.get());
    engine::Engine* seenInScene = nullptr;
    a->RegisterScene("s", [&](engine::Engine&) { seenInScene = engine::Engine::Current(); });
    // The older engine runs this load, so its builder must see a, although b is the newest.
    a->LoadScene("s");
    EXPECT_EQ(seenInScene, a.get());
    // Engines may end in any order; the newest one left is reached.
    auto c = std::make_unique<engine::Engine>();
    b.reset();
    EXPECT_EQ(engine::Engine::Current(), c.get());
    c.reset();
    EXPECT_EQ(engine::Engine::Current(), a.get());
    a.reset();
    EXPECT_EQ(engine::Engine::Current(), nullptr);
}

TEST(OwnedState, FacadesReachTheEngineWhoseComponentIsCalled) {
    engine::Engine older;
    older.RegisterScene("one", [](engine::Engine& e) { e.CreateObject("x").AddComponent<OwnedRegistering>(); });
    older.RegisterScene("none", [](engine::Engine&) {});
    engine::Engine newer;  // reached from outside any call
    older.LoadScene("one");
    older.CreateObject("y").AddComponent<OwnedRegistering>();  // an Awake outside a frame
    older.Frame(1.0f / 60.0f);
    EXPECT_EQ(older.EngineState<OwnedTally>().count, 2);
    EXPECT_EQ(older.SceneState<engine::SceneListState<OwnedRegistering*>>().items.size(), 2u);
    // This read happens outside any component call, so it reaches the newer engine and not the one
    // that counted two.
    EXPECT_EQ(OwnedTallyFacade::Count, 0) << "the newest engine has seen none";
    EXPECT_TRUE(OwnedRegistering::Live.empty());

    // The list dies with its scene, after the destruction calls that read it; the tally stays.
    older.LoadScene("none");
    EXPECT_TRUE(older.SceneState<engine::SceneListState<OwnedRegistering*>>().items.empty());
    older.LoadScene("one");
    EXPECT_EQ(older.SceneState<engine::SceneListState<OwnedRegistering*>>().items.size(), 1u);
    // Two Awakes before the reload and one from the second build of scene one make 3.
    EXPECT_EQ(older.EngineState<OwnedTally>().count, 3);
}

TEST(OwnedState, AFacadeWithNoEngineAliveIsAnError) {
    // Naming the static does not look for an engine; the conversion to int does, and that is what
    // throws.
    EXPECT_THROW((void)int(OwnedTallyFacade::Count), std::logic_error);
    EXPECT_THROW((void)OwnedRegistering::Live.size(), std::logic_error);
}

}  // namespace
