#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/state_facade.h"

namespace {

struct Tally {
    int count = 0;
};
struct Seen {
    std::vector<std::string> names;
};

// A static facade of the kind the game uses, over one engine-wide member.
struct TallyFacade {
    static inline engine::EngineField<&Tally::count> Count;
};

// Notes, in its own engine's scene list, every object it wakes on.
class Registering : public engine::Component {
  public:
    static inline engine::SceneList<Registering*> Live;

  protected:
    void Awake() override {
        Live.push_back(this);
        ++TallyFacade::Count;
    }
    void OnDestroy() override {
        std::vector<Registering*>& live = Live;
        std::erase(live, this);
    }
};

TEST(OwnedState, EngineStateLastsAcrossSceneLoadsAndSceneStateStartsAfreshWithEachScene) {
    engine::Engine e;
    e.RegisterScene("a", [](engine::Engine&) {});
    e.EngineState<Tally>().count = 3;
    e.SceneState<Tally>().count = 5;
    e.SceneState<Seen>().names.push_back("before");
    Tally* engineWide = &e.EngineState<Tally>();
    e.LoadScene("a");
    EXPECT_EQ(&e.EngineState<Tally>(), engineWide);
    EXPECT_EQ(e.EngineState<Tally>().count, 3);
    EXPECT_EQ(e.SceneState<Tally>().count, 0);
    EXPECT_TRUE(e.SceneState<Seen>().names.empty());
}

TEST(OwnedState, TwoEnginesShareNothing) {
    engine::Engine a, b;
    a.EngineState<Tally>().count = 1;
    b.SceneState<Tally>().count = 2;
    EXPECT_EQ(b.EngineState<Tally>().count, 0);
    EXPECT_EQ(a.SceneState<Tally>().count, 0);
}

TEST(OwnedState, TheCurrentEngineIsTheOneRunningElseTheNewestAlive) {
    EXPECT_EQ(engine::Engine::Current(), nullptr);
    EXPECT_THROW(engine::Engine::RequireCurrent(), std::logic_error);
    auto a = std::make_unique<engine::Engine>();
    auto b = std::make_unique<engine::Engine>();
    EXPECT_EQ(engine::Engine::Current(), b.get());
    engine::Engine* seenInScene = nullptr;
    a->RegisterScene("s", [&](engine::Engine&) { seenInScene = engine::Engine::Current(); });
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
    older.RegisterScene("one", [](engine::Engine& e) { e.CreateObject("x").AddComponent<Registering>(); });
    older.RegisterScene("none", [](engine::Engine&) {});
    engine::Engine newer;  // reached from outside any call
    older.LoadScene("one");
    older.CreateObject("y").AddComponent<Registering>();  // an Awake outside a frame
    older.Frame(1.0f / 60.0f);
    EXPECT_EQ(older.EngineState<Tally>().count, 2);
    EXPECT_EQ(older.SceneState<engine::SceneListState<Registering*>>().items.size(), 2u);
    EXPECT_EQ(TallyFacade::Count, 0) << "the newest engine has seen none";
    EXPECT_TRUE(Registering::Live.empty());

    // The list dies with its scene, after the destruction calls that read it; the tally stays.
    older.LoadScene("none");
    EXPECT_TRUE(older.SceneState<engine::SceneListState<Registering*>>().items.empty());
    older.LoadScene("one");
    EXPECT_EQ(older.SceneState<engine::SceneListState<Registering*>>().items.size(), 1u);
    EXPECT_EQ(older.EngineState<Tally>().count, 3);
}

TEST(OwnedState, AFacadeWithNoEngineAliveIsAnError) {
    EXPECT_THROW((void)int(TallyFacade::Count), std::logic_error);
    EXPECT_THROW((void)Registering::Live.size(), std::logic_error);
}

}  // namespace
