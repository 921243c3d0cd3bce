// Execution order while components come and go in the middle of a frame: the per-frame passes run
// the components that existed when the pass began, by (order, creation), skipping the ones destroyed
// on their own before their turn (those of a destroyed object still get the frame's calls); new
// ones join from their first full frame on, in their place by order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "support/recorder.h"

using engine::Engine;
using engine::Object;
using testing_support::AddRecorder;
using testing_support::Journal;
using Lines = std::vector<std::string>;

namespace {

constexpr float kOrderDt = 1.0f / 60.0f;

struct Tracked : engine::Component {
    std::vector<int>* updates = nullptr;
    std::vector<int>* lates = nullptr;
    int id = 0;
    int order = 0;
    int ExecutionOrder() const override { return order; }
    void Update() override { updates->push_back(id); }
    void LateUpdate() override { lates->push_back(id); }
};

// Runs its action in the middle of the update pass (order 15 sits between the bands; created
// first, it runs before the others of order 15).
struct MidPassDirector : engine::Component {
    std::function<void()> act;
    int ExecutionOrder() const override { return 15; }
    void Update() override {
        if (act) act();
    }
};

struct Model {
    int id;
    int order;
    uint64_t seq;  // creation order
    Tracked* component;
    Object* object;
};

std::vector<int> InExecutionOrder(std::vector<Model> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Model& a, const Model& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    std::vector<int> ids;
    for (auto& m : entries) ids.push_back(m.id);
    return ids;
}

TEST(ExecutionOrder, ChurnInTheMiddleOfTheUpdatePassKeepsTheOrderFrameAfterFrame) {
    Engine e;
    e.GetTime().timeScale = 0.0f;  // the per-frame passes alone
    std::vector<int> updates, lates;
    uint32_t rng = 12345;
    auto next = [&rng](uint32_t n) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % n;
    };
    const int orders[] = {-3, 0, 0, 10, 15, 20, 30};
    int nextId = 1;
    uint64_t seq = 1;  // the director was created first
    std::vector<Model> live;
    int objectsDestroyed = 0;
    auto create = [&]() -> Model {
        int order = orders[next(7)];
        Object& o = e.CreateObject("t" + std::to_string(nextId));
        Tracked& t = o.AddComponentWith<Tracked>([&](Tracked& c) {
            c.updates = &updates;
            c.lates = &lates;
            c.id = nextId;
            c.order = order;
        });
        return Model{nextId++, order, seq++, &t, &o};
    };
    auto& director = e.CreateObject("director").AddComponent<MidPassDirector>();
    for (int i = 0; i < 40; ++i) live.push_back(create());
    e.Frame(kOrderDt);

    for (int frame = 0; frame < 60; ++frame) {
        // What this frame's director will do: destroy some (before and after itself in the pass,
        // whole objects or the component alone) and create some of every order.
        std::vector<Model> before = live;
        std::vector<int> destroyedAfterDirector, destroyed;  // components destroyed on their own
        director.act = [&] {
            int kills = int(next(6));
            for (int k = 0; k < kills && !live.empty(); ++k) {
                size_t at = next(uint32_t(live.size()));
                Model m = live[at];
                live.erase(live.begin() + long(at));
                if (next(2) == 0) {
                    e.Destroy(m.object);
                    ++objectsDestroyed;
                    continue;
                }
                e.Destroy(m.component);
                destroyed.push_back(m.id);
                if (m.order >= 15) destroyedAfterDirector.push_back(m.id);
            }
            int births = int(next(6));
            for (int b = 0; b < births; ++b) live.push_back(create());
        };
        updates.clear();
        lates.clear();
        e.Frame(kOrderDt);

        std::vector<Model> expectedUpdates, expectedLates;
        for (auto& m : before) {
            bool gone = std::count(destroyed.begin(), destroyed.end(), m.id) > 0;
            bool skipped = std::count(destroyedAfterDirector.begin(), destroyedAfterDirector.end(), m.id) > 0;
            if (!skipped) expectedUpdates.push_back(m);
            if (!gone) expectedLates.push_back(m);
        }
        ASSERT_EQ(updates, InExecutionOrder(expectedUpdates)) << "frame " << frame;
        ASSERT_EQ(lates, InExecutionOrder(expectedLates)) << "frame " << frame;
    }
    // Every survivor and newcomer runs in its place the frame after.
    director.act = nullptr;
    updates.clear();
    e.Frame(kOrderDt);
    EXPECT_EQ(updates, InExecutionOrder(live));
    EXPECT_EQ(e.ObjectCount(), size_t(1 + nextId - 1 - objectsDestroyed));
}

TEST(ExecutionOrder, ComponentsSwitchedOffAndOnInTheMiddleOfAPassRunAsTheyStandAtTheirTurn) {
    Engine e;
    e.GetTime().timeScale = 0.0f;
    std::vector<int> updates, lates;
    uint32_t rng = 777;
    auto next = [&rng](uint32_t n) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % n;
    };
    const int orders[] = {-3, 0, 0, 10, 15, 20, 30};
    auto& director = e.CreateObject("director").AddComponent<MidPassDirector>();
    std::vector<Model> all;
    for (int id = 1; id <= 40; ++id) {
        const int order = orders[next(7)];
        Object& o = e.CreateObject("t" + std::to_string(id));
        Tracked& t = o.AddComponentWith<Tracked>([&](Tracked& c) {
            c.updates = &updates;
            c.lates = &lates;
            c.id = id;
            c.order = order;
        });
        all.push_back(Model{id, order, uint64_t(id), &t, &o});
    }
    e.Frame(kOrderDt);  // every one started

    auto on = [](const Model& m) { return m.component->Enabled() && m.object->ActiveSelf(); };
    for (int frame = 0; frame < 60; ++frame) {
        std::vector<bool> onBefore;
        for (const Model& m : all) onBefore.push_back(on(m));
        // The director switches some off and some on again, by the component or by its object,
        // before and after itself in the pass.
        director.act = [&] {
            for (int k = int(next(8)); k > 0; --k) {
                Model& m = all[next(uint32_t(all.size()))];
                if (next(2) == 0)
                    m.component->SetEnabled(!m.component->Enabled());
                else
                    m.object->SetActive(!m.object->ActiveSelf());
            }
        };
        updates.clear();
        lates.clear();
        e.Frame(kOrderDt);

        std::vector<Model> expectedUpdates, expectedLates;
        for (size_t i = 0; i < all.size(); ++i) {
            // The director runs first of order 15: those before it were passed as they stood before.
            const bool atTurn = all[i].order < 15 ? onBefore[i] : on(all[i]);
            if (atTurn) expectedUpdates.push_back(all[i]);
            if (on(all[i])) expectedLates.push_back(all[i]);
        }
        ASSERT_EQ(updates, InExecutionOrder(expectedUpdates)) << "frame " << frame;
        ASSERT_EQ(lates, InExecutionOrder(expectedLates)) << "frame " << frame;
    }
}

TEST(ExecutionOrder, ComponentAddedDuringAPhysicsStepTakesItsPlaceFromTheNextStep) {
    struct StepSpawner : engine::Component {
        Journal* j = nullptr;
        bool done = false;
        int ExecutionOrder() const override { return 20; }
        void FixedUpdate() override {
            j->push_back("s.FixedUpdate");
            if (done) return;
            done = true;
            AddRecorder(GetEngine().CreateObject("early"), *j, "early", -5);
        }
    };
    Journal j;
    Engine e;
    AddRecorder(e.CreateObject("a"), j, "a", 0);
    e.CreateObject("s").AddComponentWith<StepSpawner>([&](StepSpawner& s) { s.j = &j; });
    j.clear();
    e.Frame(0.04f);  // two physics steps
    EXPECT_EQ(j, (Lines{"a.Start", "a.FixedUpdate", "s.FixedUpdate", "early.Awake", "early.OnEnable",
                        "early.Start", "early.FixedUpdate", "a.FixedUpdate", "s.FixedUpdate",
                        "early.Update", "a.Update", "early.LateUpdate", "a.LateUpdate"}));
}

TEST(ExecutionOrder, OrderChosenInSetupStillRunsTiesInCreationOrder) {
    // The outer component is attached first but only learns its order in its setup, after the
    // setup has attached a second component of that order: creation order still breaks the tie.
    Journal j;
    Engine e;
    e.GetTime().timeScale = 0.0f;
    Object& o = e.CreateObject("o");
    AddRecorder(e.CreateObject("late band"), j, "z", 7);
    o.AddComponentWith<testing_support::Recorder>([&](testing_support::Recorder& r) {
        r.journal = &j;
        r.tag = "outer";
        AddRecorder(o, j, "inner", 5);
        r.order = 5;
    });
    AddRecorder(e.CreateObject("after"), j, "after", 5);
    j.clear();
    e.Frame(kOrderDt);
    Lines updates;
    for (auto& l : j)
        if (l.ends_with(".Update")) updates.push_back(l);
    EXPECT_EQ(updates, (Lines{"outer.Update", "inner.Update", "after.Update", "z.Update"}));
}

TEST(ExecutionOrder, ComponentsLeftOnAnObjectKeepTheirPlaces) {
    Journal j;
    Engine e;
    e.GetTime().timeScale = 0.0f;
    Object& o = e.CreateObject("o");
    AddRecorder(o, j, "a");
    auto& b = AddRecorder(o, j, "b");
    AddRecorder(o, j, "c");
    e.Frame(kOrderDt);
    e.Destroy(&b);
    AddRecorder(o, j, "d");
    j.clear();
    e.Frame(kOrderDt);
    EXPECT_EQ(j, (Lines{"b.OnDisable", "b.OnDestroy", "a.Update", "c.Update", "d.Start", "d.Update",
                        "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
    ASSERT_EQ(o.Components().size(), 3u);
    auto* first = dynamic_cast<testing_support::Recorder*>(o.Components()[0].get());
    auto* last = dynamic_cast<testing_support::Recorder*>(o.Components()[2].get());
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->tag, "a");
    EXPECT_EQ(last->tag, "d");
}

}  // namespace
