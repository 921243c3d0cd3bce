/*
 * Checks weak handles, which refer to an object or component without keeping it alive. A test
 * takes handles, asks the engine to destroy the target, then runs a frame, since Destroy only
 * queues the request and Frame carries it out. After that the handles must test false, even when
 * the memory is used again.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

struct Target : engine::Component {
    int hp = 3;
};

TEST(WeakHandles, ReadEmptyOnceTheTargetIsDestroyed) {
    engine::Engine e;
    engine::Object& o = e.CreateObject("monster");
    Target& t = o.AddComponent<Target>();
    engine::Weak<Target> wt = engine::WeakOf(&t);
    engine::Weak<engine::Component> wc = wt;  // converts to a base handle
    engine::Weak<engine::Object> wo = o.Handle();
    EXPECT_EQ(wt->hp, 3);
    // Only the object is named here, yet its component goes with it, so the component handles must
    // empty too.
    e.Destroy(&o);
    e.Frame(1 / 60.f);
    EXPECT_FALSE(wt);
    EXPECT_FALSE(wc);
    EXPECT_FALSE(wo);
    EXPECT_EQ(wt.Get(), nullptr);
}

TEST(WeakHandles, ANewObjectAtTheSameAddressDoesNotAnswerForTheOld) {
    engine::Engine e;
    std::vector<engine::Weak<engine::Object>> dead;
    for (int i = 0; i < 50; ++i) {
        engine::Object& o = e.CreateObject("x");
        dead.push_back(o.Handle());
        e.Destroy(&o);
        // Running a frame inside the loop completes each destroy before the next create, which
        // gives the allocator a chance to hand out the same address again.
        e.Frame(1 / 60.f);
    }
    // Allocators reuse memory; the life token still tells the old handles apart.
    engine::Object& fresh = e.CreateObject("fresh");
    for (auto& h : dead) {
        EXPECT_FALSE(h);
        EXPECT_FALSE(h.Is(&fresh));
    }
}

TEST(WeakHandles, DestroyingOnlyAComponentKeepsTheObject) {
    engine::Engine e;
    engine::Object& o = e.CreateObject("x");
    Target& t = o.AddComponent<Target>();
    auto wt = engine::WeakOf(&t);
    e.Destroy(&t);
    EXPECT_EQ(o.GetComponent<Target>(), nullptr);  // hidden from lookups at once
    e.Frame(1 / 60.f);
    EXPECT_FALSE(wt);
    EXPECT_TRUE(o.Handle());
    EXPECT_TRUE(o.Components().empty());
}

}  // namespace
