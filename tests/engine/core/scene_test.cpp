/*
 * Covers scene changes: when a requested load happens, what outlives it, and the order of the
 * creation and teardown calls. A load asked for outside a frame is done inside the call, while one
 * asked for during a frame or a build waits until that work is finished. The old scene is then
 * torn down before the new one is built. Several tests have components write their calls to a
 * Journal and compare it line by line; the others ask the engine for scene names, objects or the
 * stored failure text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "support/recorder.h"

using engine::Engine;
using engine::Object;
using testing_support::AddRecorder;
using testing_support::Journal;
using Lines = std::vector<std::string>;

namespace {

struct SceneLoader : engine::Component {
    std::string target;
    void Update() override {
        if (!target.empty()) GetEngine().LoadScene(target);
        // Cleared so that the request is made once; a component that lives on would otherwise ask
        // again in each Update.
        target.clear();
    }
};

TEST(Scenes, LoadTakesEffectAfterTheFrameAndKeepsPersistentObjects) {
    Journal j;  // outlives the engine, whose teardown still records
    Engine e;
    e.GetTime().timeScale = 0.0f;
    // A weak handle turns false when its object is gone, which a plain pointer could not tell.
    engine::Weak<Object> persistent;
    e.RegisterScene("A", [&](Engine& en) {
        Object& a = en.CreateObject("a");
        AddRecorder(a, j, "a", 0, false);
        a.AddComponentWith<SceneLoader>([](SceneLoader& l) { l.target = "B"; });
        Object& keep = en.CreateObject("keep");
        AddRecorder(keep, j, "keep", 0, false);
        en.DontDestroyOnLoad(&keep);
        persistent = keep.Handle();
    });
    e.RegisterScene("B", [&](Engine& en) { AddRecorder(en.CreateObject("b"), j, "b", 0, false); });
    e.LoadScene("A");
    EXPECT_EQ(j, (Lines{"a.Awake", "a.OnEnable", "keep.Awake", "keep.OnEnable"}));
    EXPECT_EQ(e.SceneName(), "A");
    j.clear();
    e.Frame(1 / 60.f);
    EXPECT_EQ(e.SceneName(), "B");
    // Both Starts come first because the load waits for the end of the frame. Scene A's own object
    // is fully torn down before b wakes, and keep shows neither a teardown nor a second Awake.
    EXPECT_EQ(j, (Lines{"a.Start", "keep.Start", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
    EXPECT_TRUE(persistent);
    EXPECT_EQ(e.FindObject("a"), nullptr);
    EXPECT_NE(e.FindObject("b"), nullptr);
}

TEST(Scenes, SceneObjectsAreAllBuiltBeforeAnyCreationCall) {
    struct Finder : engine::Component {
        bool sawOther = false;
        // The second object is created later in the builder, so this finds it only if Awake is
        // held back until the builder has returned.
        void Awake() override { sawOther = GetEngine().FindObject("second") != nullptr; }
    };
    Engine e;
    Finder* f = nullptr;
    e.RegisterScene("S", [&](Engine& en) {
        f = &en.CreateObject("first").AddComponent<Finder>();
        en.CreateObject("second");
    });
    e.LoadScene("S");
    // Stops here if the builder did not run, as the next line dereferences the pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->sawOther);
}

TEST(Scenes, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    Engine e;
    e.RegisterScene("S", [](Engine& en) { en.CreateObject("x"); });
    e.LoadScene("S");
    e.LoadScene("Missing");
    EXPECT_EQ(e.SceneName(), "S");
    // The request is refused before anything is torn down, so the object of the running scene is
    // still there.
    EXPECT_NE(e.FindObject("x"), nullptr);
}

}  // namespace

namespace {

// A scene that leaves for another one while it is being created (a start screen that moves on).
struct LoadOnAwake : engine::Component {
    std::string target;
    // Runs among the creation calls of a scene, so the new load is asked for while the present one
    // is still under way.
    void Awake() override { GetEngine().LoadScene(target); }
};

TEST(Scenes, ALoadAskedForWhileASceneIsBuiltFollowsTheBuild) {
    Journal j;
    // The chain of loads is begun once by a direct call and once from an Update inside a frame;
    // both must end with the same journal.
    for (bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame);
        Engine e;
        e.RegisterScene("Start", [](Engine& en) {
            en.CreateObject("start").AddComponentWith<LoadOnAwake>([](LoadOnAwake& l) { l.target = "Lobby"; });
        });
        e.RegisterScene("Lobby", [&](Engine& en) {
            Object& lobby = en.CreateObject("lobby");
            AddRecorder(lobby, j, "lobby", 0, false);
            lobby.AddComponentWith<LoadOnAwake>([](LoadOnAwake& l) { l.target = "Battle"; });
            AddRecorder(en.CreateObject("lobbyAfter"), j, "lobbyAfter", 0, false);
        });
        e.RegisterScene("Battle", [&](Engine& en) { AddRecorder(en.CreateObject("battle"), j, "battle", 0, false); });
        // The engine of the previous round recorded its teardown after that round's checks, so
        // those lines are dropped here.
        j.clear();
        if (inFrame) {
            e.RegisterScene("Menu", [](Engine& en) {
                en.CreateObject("menu").AddComponentWith<SceneLoader>([](SceneLoader& l) { l.target = "Lobby"; });
            });
            e.LoadScene("Menu");
            e.Frame(1 / 60.f);
        } else {
            e.LoadScene("Start");
        }
        // Both hops, to the lobby and on to the battle, are finished within the one LoadScene or
        // Frame call above.
        EXPECT_EQ(e.SceneName(), "Battle");
        // The lobby is woken whole before it goes; the battle is built only then.
        EXPECT_EQ(j, (Lines{"lobby.Awake", "lobby.OnEnable", "lobbyAfter.Awake", "lobbyAfter.OnEnable",
                            "lobby.OnDisable", "lobby.OnDestroy", "lobbyAfter.OnDisable", "lobbyAfter.OnDestroy",
                            "battle.Awake", "battle.OnEnable"}));
        EXPECT_EQ(e.FindObject("lobby"), nullptr);
        EXPECT_NE(e.FindObject("battle"), nullptr);
    }
}

}  // namespace

// A builder that throws leaves half a scene. The engine says so where a program can ask, keeps the
// first failure's reason, and, asked to, ends the run there instead of playing on.
TEST(Scenes, ABuildThatThrowsIsKeptAsTheRunsFailureAndCanEndTheRun) {
    for (bool quitOnFailure : {false, true}) {
        SCOPED_TRACE(quitOnFailure ? "ends the run" : "plays on");
        Engine e;
        e.SetQuitOnSceneBuildFailure(quitOnFailure);
        e.RegisterScene("Fine", [](Engine& en) { en.CreateObject("Ground"); });
        e.RegisterScene("Broken", [](Engine& en) {
            // Created before the throw, so the build fails halfway and not at its start.
            en.CreateObject("Half");
            throw std::runtime_error("no template \"Wall\"");
        });
        e.LoadScene("Fine");
        // An empty text means that no build has failed so far.
        EXPECT_EQ(e.SceneBuildFailure(), "");
        EXPECT_FALSE(e.QuitRequested());
        e.LoadScene("Broken");
        EXPECT_EQ(e.SceneBuildFailure(), "building scene \"Broken\" failed: no template \"Wall\"");
        // The failure is stored in both rounds; the setting decides whether it also asks the run
        // to end.
        EXPECT_EQ(e.QuitRequested(), quitOnFailure);
        e.LoadScene("Fine");
        EXPECT_EQ(e.SceneBuildFailure(), "building scene \"Broken\" failed: no template \"Wall\"")
            << "a later good build does not hide the failure";
    }
}
