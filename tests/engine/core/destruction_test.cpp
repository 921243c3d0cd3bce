// Destruction at the end of the frame: who gets which calls in what order, and what is left.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "support/recorder.h"

using engine::Engine;
using engine::Object;
using testing_support::AddRecorder;
using testing_support::Journal;
using Lines = std::vector<std::string>;

namespace {

constexpr float kDestroyDt = 1.0f / 60.0f;

// A child destroyed earlier in the same flush is still listed under its parent until the flush ends;
// the parent's destruction must not take it a second time.
TEST(Destruction, AChildDestroyedBeforeItsParentInOneFlushGetsItsCallsOnce) {
    for (bool byTeardown : {false, true}) {
        Journal j;
        {
            Engine e;
            Object& parent = e.CreateObject("p");
            Object& child = e.CreateObject("c", &parent);
            e.CreateObject("g", &child);
            AddRecorder(parent, j, "p", 0, false);
            AddRecorder(child, j, "c", 0, false);
            e.Frame(kDestroyDt);
            j.clear();
            e.Destroy(&child);
            if (!byTeardown) {
                e.Destroy(&parent);
                e.Frame(kDestroyDt);
                EXPECT_EQ(e.ObjectCount(), 0u);
                EXPECT_TRUE(e.RootObjects().empty());
            }
        }  // the engine's teardown destroys the parent in the same flush as the child
        EXPECT_EQ(j, (Lines{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}))
            << (byTeardown ? "teardown" : "in a frame");
    }
}

TEST(Destruction, TimedDestroysFallingDueTogetherLandInTheOrderTheyWereAsked) {
    Journal j;
    Engine e;
    Object& a = e.CreateObject("a");
    Object& b = e.CreateObject("b");
    Object& c = e.CreateObject("c");
    Object& d = e.CreateObject("d");
    AddRecorder(a, j, "a", 0, false);
    AddRecorder(b, j, "b", 0, false);
    AddRecorder(c, j, "c", 0, false);
    AddRecorder(d, j, "d", 0, false);
    e.Frame(kDestroyDt);
    // Asked with different delays, all of them are due after the same long frame.
    e.Destroy(&c, 0.05f);
    e.Destroy(&a, 0.01f);
    e.Destroy(&d, 0.5f);  // not yet
    e.Destroy(&b, 0.03f);
    j.clear();
    e.Frame(0.1f);
    EXPECT_EQ(j, (Lines{"c.OnDisable", "c.OnDestroy", "a.OnDisable", "a.OnDestroy", "b.OnDisable",
                        "b.OnDestroy"}));
    EXPECT_EQ(e.ObjectCount(), 1u);
    j.clear();
    for (int i = 0; i < 30; ++i) e.Frame(kDestroyDt);
    EXPECT_EQ(j, (Lines{"d.OnDisable", "d.OnDestroy"}));
    EXPECT_EQ(e.ObjectCount(), 0u);
}

TEST(Destruction, DestroysAskedDuringTheFlushLandInTheSameFrameAfterTheAskers) {
    struct Chain : engine::Component {
        Object* next = nullptr;
        engine::Component* part = nullptr;
        void OnDestroy() override {
            if (next) GetEngine().Destroy(next);
            if (part) GetEngine().Destroy(part);
        }
    };
    Journal j;
    Engine e;
    e.GetTime().timeScale = 0.0f;
    Object& first = e.CreateObject("first");
    Object& second = e.CreateObject("second");
    Object& keeper = e.CreateObject("keeper");
    AddRecorder(first, j, "first", 0, false);
    AddRecorder(second, j, "second", 0, false);
    auto& part = AddRecorder(keeper, j, "part", 0, false);
    AddRecorder(keeper, j, "keep", 0, false);
    first.AddComponentWith<Chain>([&](Chain& c) { c.next = &second; });
    second.AddComponentWith<Chain>([&](Chain& c) { c.part = &part; });
    e.Frame(kDestroyDt);
    j.clear();
    e.Destroy(&first);
    e.Frame(kDestroyDt);
    EXPECT_EQ(j, (Lines{"first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy",
                        "part.OnDisable", "part.OnDestroy"}));
    EXPECT_EQ(e.ObjectCount(), 1u);
    ASSERT_EQ(keeper.Components().size(), 1u);
    EXPECT_EQ(keeper.GetComponent<testing_support::Recorder>()->tag, "keep");
    EXPECT_EQ(e.RootObjects(), (std::vector<Object*>{&keeper}));
}

TEST(Destruction, ParentsAndRootsLoseOnlyTheDestroyedAndKeepTheRestInOrder) {
    Engine e;
    Object& p = e.CreateObject("p");
    std::vector<Object*> kids, roots{&p};
    for (int i = 0; i < 8; ++i) kids.push_back(&e.CreateObject("k" + std::to_string(i), &p));
    for (int i = 0; i < 8; ++i) roots.push_back(&e.CreateObject("r" + std::to_string(i)));
    auto grandchild = e.CreateObject("g", kids[3]).Handle();
    for (int i : {6, 3, 0}) e.Destroy(kids[size_t(i)]);
    for (int i : {7, 2}) e.Destroy(roots[size_t(i)]);
    e.Frame(kDestroyDt);
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(p.Children(), (std::vector<Object*>{kids[1], kids[2], kids[4], kids[5], kids[7]}));
    EXPECT_EQ(e.RootObjects(),
              (std::vector<Object*>{roots[0], roots[1], roots[3], roots[4], roots[5], roots[6], roots[8]}));
    EXPECT_EQ(kids[4]->SiblingIndex(), 2);
    EXPECT_EQ(e.ObjectCount(), 1u + 5u + 6u);
    // What is left goes on: new objects join at the end, and destroying the rest empties the scene.
    Object& late = e.CreateObject("late", &p);
    EXPECT_EQ(p.Children().back(), &late);
    e.Destroy(&p);
    e.Frame(kDestroyDt);
    EXPECT_EQ(e.ObjectCount(), 6u);
    EXPECT_EQ(e.FindObject("late"), nullptr);
}

}  // namespace
