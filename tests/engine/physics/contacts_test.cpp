/*
 * Drops balls onto floors, zones and each other in a fresh scene per test, runs engine frames, and
 * checks what the contact callbacks report. Listener components append each call to one log owned
 * by the test, so entries from both sides of a contact can be counted and compared. A listener may
 * also react, by destroying, deactivating or throwing, which tests delivery while the scene
 * changes under it. Listeners and reactions must be attached before the frames run.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "physics_scene.h"

using namespace physics_test;
using engine::Collider2D;
using engine::Collision2D;

namespace {

// Names are copied as strings, so an entry stays readable after its object is destroyed. Trigger
// entries fill only the three strings; the rest are placeholders.
struct Heard {
    std::string who, what, other;
    Vec2 normal;
    Vec2 selfPosition;
    bool worldLocked;
};

class Listener : public engine::Component, public engine::CollisionListener2D {
  public:
    // Must be set before the first contact: the callbacks dereference it unchecked, while an empty
    // react is skipped.
    std::vector<Heard>* log = nullptr;
    std::function<void(Object& other)> react;

    void OnCollisionEnter2D(const Collision2D& c) override {
        // Recorded before react runs, so a reaction that throws still leaves its entry.
        log->push_back({GetObject().Name(), "collision", c.GetObject().Name(), c.Normal,
                        GetObject().Position(), engine::PhysicsOf(GetEngine())->World().IsLocked()});
        EXPECT_EQ(&c.OwnCollider->GetObject(), &GetObject());
        if (react) react(c.GetObject());
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        log->push_back({GetObject().Name(), "trigger", other.GetObject().Name(), {}, {}, false});
        if (react) react(other.GetObject());
    }
};

// Each call adds another component, so one object can carry several listeners.
Listener& Listen(Object& o, std::vector<Heard>& log) {
    auto& l = o.AddComponent<Listener>();
    l.log = &log;
    return l;
}

TEST(Contacts, CollisionEnterReachesBothObjectsOnceAfterTheStep) {
    Scene s;
    std::vector<Heard> heard;
    Object& floor = s.Floor();
    Object& ball = s.Ball("Ball", {0.0f, 1.5f});
    Listen(floor, heard);
    Listen(ball, heard);
    s.Frames(120, kFrame);
    // Two seconds leave the ball resting on the floor for most of the run, so a contact reported
    // again while it lasts would raise this count.
    ASSERT_EQ(heard.size(), 2u);
    for (const Heard& h : heard) {
        EXPECT_EQ(h.what, "collision");
        EXPECT_FALSE(h.worldLocked);
        if (h.who == "Ball") {
            EXPECT_EQ(h.other, "Floor");
            EXPECT_NEAR(h.normal.y, 1.0f, 1e-4f);  // from the floor toward the ball
            // The step's pose was written back before the call.
            EXPECT_LT(h.selfPosition.y, 0.52f);
        } else {
            EXPECT_EQ(h.who, "Floor");
            EXPECT_EQ(h.other, "Ball");
            EXPECT_NEAR(h.normal.y, -1.0f, 1e-4f);
        }
    }
}

TEST(Contacts, TriggersReportOverlapsAndStopNothing) {
    Scene s;
    std::vector<Heard> heard;
    Object& zone = s.Box("Zone", {0.0f, 0.0f}, {4.0f, 1.0f});
    zone.GetComponent<Collider2D>()->SetTrigger(true);
    Object& ball = s.Ball("Ball", {0.0f, 2.0f}, 0.25f);
    Listen(zone, heard);
    Listen(ball, heard);
    s.Frames(60, kFrame);
    // One second of free fall covers about 4.9, taking the ball from 2 to about -2.9.
    EXPECT_LT(ball.Position().y, -2.0f);  // fell straight through
    ASSERT_EQ(heard.size(), 2u);
    for (const Heard& h : heard) EXPECT_EQ(h.what, "trigger");
    // Either side may be told first: if entry 0 names the zone, entry 1 must name the ball.
    EXPECT_EQ(heard[0].other == "Zone" ? heard[1].other : heard[0].other, "Ball");
}

TEST(Contacts, ObjectDestroyedByAnEarlierCallHearsNothing) {
    Scene s;
    std::vector<Heard> heard;
    s.Floor();
    Object& a = s.Ball("A", {0.0f, 0.6f});
    Object& b = s.Ball("B", {0.0f, 1.7f});
    // A and B meet; whichever hears it first destroys the other, which then must not hear it.
    for (Object* o : {&a, &b})
        Listen(*o, heard).react = [&s](Object& other) {
            // Both balls may also land on the floor, which has to survive for the body count
            // below.
            if (other.Name() != "Floor") s.e.Destroy(&other);
        };
    s.Frames(60, kFrame);
    int heardEachOther = 0;
    for (const Heard& h : heard) heardEachOther += (h.other == "A" || h.other == "B");
    EXPECT_EQ(heardEachOther, 1);
    EXPECT_EQ(s.physics.BodyCount(), 2u);  // the floor and the survivor
}

TEST(Contacts, DeactivatedInACallHearsNoMoreAndAFailingCallIsContained) {
    Scene s;
    std::vector<Heard> heard;
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level level, std::string_view, std::string_view msg) {
        if (level == engine::log::Level::Error) errors.emplace_back(msg);
    });
    Object& floor = s.Floor();
    Object& ball = s.Ball("Ball", {0.0f, 1.0f});
    // The ball's first listener throws, its second one turns the floor off.
    Listen(ball, heard).react = [](Object&) { throw std::runtime_error("listener failed"); };
    Listen(ball, heard).react = [](Object& other) { other.SetActive(false); };
    Listen(floor, heard);
    s.Frames(60, kFrame);
    // The callback captures local variables by reference, so it is removed before any ASSERT can
    // return early.
    engine::log::RemoveListener(id);
    // Both of the ball's listeners heard it; the floor, turned off meanwhile, did not. Whichever
    // side came first, the floor is inactive by now and the ball fell through.
    int ballHeard = 0;
    for (const Heard& h : heard) ballHeard += h.who == "Ball";
    EXPECT_EQ(ballHeard, 2);
    EXPECT_FALSE(floor.ActiveSelf());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("listener failed"), std::string::npos);
    EXPECT_LT(ball.Position().y, -1.0f);
}

TEST(Contacts, CategoryAndMaskDecideWhoCollides) {
    Scene s;
    Object& floor = s.Floor();
    floor.GetComponent<Collider2D>()->SetCategory(1u << 1);
    Object& ghost = s.Ball("Ghost", {-2.0f, 1.0f});
    // Clearing bit 1 on the ghost alone is enough; the floor's own mask is untouched.
    ghost.GetComponent<Collider2D>()->SetMask(~(1u << 1));
    Object& solid = s.Ball("Solid", {2.0f, 1.0f});
    s.Frames(60, kFrame);
    EXPECT_LT(ghost.Position().y, -1.0f);
    EXPECT_NEAR(solid.Position().y, 0.5f, 0.02f);
    // Changing the mask later counts too.
    solid.GetComponent<Collider2D>()->SetMask(0);
    s.Frames(30, kFrame);
    // Half a second of falling covers about 1.2, from 0.5 to about -0.7, provided the existing
    // resting contact is dropped.
    EXPECT_LT(solid.Position().y, 0.0f);
}

}  // namespace
