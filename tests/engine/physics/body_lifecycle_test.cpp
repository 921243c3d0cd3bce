/*
 * Checks that the Box2D world holds the right bodies while objects, colliders and rigid bodies
 * come and go. The tests act through the engine, then compare body counts or probe a place with
 * OverlapPoint, which gives null where no collider is. Timing matters: Destroy takes effect at the
 * end of the frame, whereas SetActive and LoadScene show in the world at once. Where errors are
 * expected, a log listener collects them and is removed before its list goes out of scope.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "physics_scene.h"

using namespace physics_test;

namespace {

// Asks Box2D itself, so a body left behind in the world shows up even if the module's own
// BodyCount no longer includes it.
int WorldBodies(engine::Physics& p) {
    return p.World().GetBodyCount();
}

TEST(BodyLifecycle, OneBodyPerObjectWhateverItsColliders) {
    Scene s;
    Object& o = s.Ball("Ball", {0.0f, 0.0f});
    o.AddComponent<engine::BoxCollider2D>().SetOffset({2.0f, 0.0f});
    EXPECT_EQ(s.physics.BodyCount(), 1u);
    EXPECT_EQ(WorldBodies(s.physics), 1);
    EXPECT_EQ(o.GetComponent<engine::BoxCollider2D>()->AttachedRigidbody(), &Body(o));
    // Both shapes move with the one body.
    s.Frames(10);
    // The box sits two units to the right of the ball, so this probe, taken from the ball's
    // current position, looks for the box and not the circle.
    EXPECT_NE(s.physics.OverlapPoint(o.Position() + Vec2{2.0f, 0.0f}), nullptr);
}

TEST(BodyLifecycle, DestroyingAnObjectRemovesItsBodyAtTheEndOfTheFrame) {
    Scene s;
    s.Floor();
    Object& a = s.Ball("A", {0.0f, 2.0f});
    Object& b = s.Ball("B", {3.0f, 2.0f});
    // A weak reference turns empty when the component is destroyed, which the check after the
    // frame relies on; a plain reference to it would dangle.
    engine::Weak<engine::Rigidbody2D> body = engine::WeakOf(&Body(a));
    s.Frames(5);
    // The floor, A and B.
    ASSERT_EQ(WorldBodies(s.physics), 3);
    s.e.Destroy(&a);
    EXPECT_EQ(WorldBodies(s.physics), 3);  // destruction waits for the frame's end
    s.Frames(1);
    EXPECT_EQ(WorldBodies(s.physics), 2);
    EXPECT_EQ(s.physics.BodyCount(), 2u);
    EXPECT_FALSE(body);
    // A started three units to the left of B at the same height and fell for as long, so this is
    // the spot where its collider would be if it had stayed behind.
    EXPECT_EQ(s.physics.OverlapPoint(Body(b).Position() - Vec2{3.0f, 0.0f}), nullptr);
    // The world goes on with the rest.
    s.Frames(100);
    EXPECT_NEAR(b.Position().y, 0.5f, 0.02f);
}

TEST(BodyLifecycle, DeactivationRemovesTheBodyAndActivationRestoresItWhereTheObjectIs) {
    Scene s;
    Object& ball = s.Ball("Ball", {0.0f, 5.0f});
    s.Frames(5);
    ball.SetActive(false);
    EXPECT_EQ(WorldBodies(s.physics), 0);
    EXPECT_FALSE(Body(ball).HasBody());
    Vec2 at = ball.Position();
    s.Frames(5);
    // Without a body nothing moves the object, so five frames leave it exactly where it was.
    EXPECT_EQ(ball.Position(), at);
    ball.SetPosition({7.0f, 7.0f});
    ball.SetActive(true);
    EXPECT_EQ(WorldBodies(s.physics), 1);
    // Activation builds the body at once, from the position set while the object was inactive. The
    // speed gained in the first five frames is gone, because the new body starts at rest.
    EXPECT_EQ(Body(ball).Position(), Vec2(7.0f, 7.0f));
    EXPECT_EQ(Body(ball).Velocity(), Vec2(0.0f, 0.0f));
    s.Frames(1);
    // Falling again after one frame shows that the new body is simulated and not merely present.
    EXPECT_LT(ball.Position().y, 7.0f);
}

TEST(BodyLifecycle, RemovingTheRigidbodyLeavesAStaticCollider) {
    Scene s;
    Object& ball = s.Ball("Ball", {0.0f, 5.0f});
    s.Frames(5);
    // Destroys the component, not the object, so the collider stays. It is then held by a static
    // body, which keeps its place through the next twenty frames while OverlapPoint still finds
    // it.
    s.e.Destroy(&Body(ball));
    s.Frames(1);
    ASSERT_EQ(ball.GetComponent<engine::Rigidbody2D>(), nullptr);
    Vec2 at = ball.Position();
    s.Frames(20);
    EXPECT_EQ(ball.Position(), at);
    EXPECT_EQ(WorldBodies(s.physics), 1);
    EXPECT_EQ(s.physics.World().GetBodyList()->GetType(), b2_staticBody);
    EXPECT_NE(s.physics.OverlapPoint(at), nullptr);
    // And a rigid body added later takes the colliders over again.
    ball.AddComponent<engine::Rigidbody2D>();
    // Still one: the static body gives way to the new one, and the collider is not left on two
    // bodies.
    EXPECT_EQ(WorldBodies(s.physics), 1);
    s.Frames(1);
    EXPECT_LT(ball.Position().y, at.y);
}

TEST(BodyLifecycle, SceneLoadTakesTheBodiesOfTheOldScene) {
    Scene s;
    s.e.RegisterScene("Board", [](engine::Engine& e) {
        for (int i = 0; i < 5; ++i) {
            Object& o = e.CreateObject("Cell" + std::to_string(i));
            o.SetPosition({float(i), 0.0f});
            o.AddComponent<engine::Rigidbody2D>();
            o.AddComponent<engine::CircleCollider2D>();
        }
    });
    s.e.RegisterScene("Empty", [](engine::Engine&) {});
    s.e.LoadScene("Board");
    // No frame has run since LoadScene, so the five bodies already exist when it returns.
    EXPECT_EQ(WorldBodies(s.physics), 5);
    // Objects built by a scene join the world where the builder placed them.
    EXPECT_NE(s.physics.OverlapPoint({4.0f, 0.0f}), nullptr);
    s.Frames(3);
    s.e.LoadScene("Empty");
    // Again without a frame in between: the old scene's bodies are gone as soon as the next scene
    // is loaded.
    EXPECT_EQ(WorldBodies(s.physics), 0);
    EXPECT_EQ(s.physics.BodyCount(), 0u);
}

TEST(BodyLifecycle, TemplateCopiesJoinTheWorldAtTheirSpawnPose) {
    Scene s;
    s.e.RegisterTemplate("CellBlue", [](Object& root) {
        root.AddComponent<engine::Rigidbody2D>();
        root.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
    });
    Object& pool = s.e.CreateObject("Pool");
    pool.SetPosition({0.0f, 1.0f});
    Object& cell = s.e.Instantiate("CellBlue", {2.0f, 3.0f}, 30.0f, &pool);
    // The spawn pose is in world space. The parent at (0, 1) does not shift it, or the body would
    // be at (2, 4).
    EXPECT_EQ(Body(cell).Position(), Vec2(2.0f, 3.0f));
    EXPECT_NEAR(Body(cell).Rotation(), 30.0f, 1e-4f);
    auto* hit = s.physics.OverlapPoint({2.0f, 3.0f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetObject().Name(), "CellBlue(Clone)");
}

TEST(BodyLifecycle, WithoutThePhysicsModuleCollidersSaySoAndDoNothing) {
    engine::Engine e;
    std::vector<std::string> errors;
    int id =
        engine::log::AddListener([&](engine::log::Level level, std::string_view sys, std::string_view msg) {
            if (level == engine::log::Level::Error && sys == "physics") errors.emplace_back(msg);
        });
    Object& o = e.CreateObject("Ball");
    o.AddComponent<engine::Rigidbody2D>();
    o.AddComponent<engine::CircleCollider2D>();
    e.Frame(kFrame);
    e.Destroy(&o);
    e.Frame(kFrame);
    engine::log::RemoveListener(id);
    // Adding two components, running two frames and destroying the object log two errors in total,
    // and the first names the module that is needed.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("engine::Physics"), std::string::npos);
}

TEST(BodyLifecycle, ColliderUnderAnotherObjectsRigidbodySaysItWillNotFollow) {
    Scene s;
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level level, std::string_view, std::string_view msg) {
        if (level == engine::log::Level::Error) errors.emplace_back(msg);
    });
    Object& ball = s.Ball("Ball", {0.0f, 0.0f});
    Object& own = s.e.CreateObject("Own");  // a collider added before its own object's rigid body is fine
    own.AddComponent<engine::CircleCollider2D>();
    own.AddComponent<engine::Rigidbody2D>();
    EXPECT_TRUE(errors.empty());
    s.Box("Sprite", {0.0f, 0.0f}, {1.0f, 1.0f}, &ball);
    engine::log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    // The message names the object whose rigid body the new collider sits under but will not
    // follow.
    EXPECT_NE(errors[0].find("'Ball'"), std::string::npos);
}

TEST(BodyLifecycle, PolygonNeedsAnAreaAndAtMostEightCorners) {
    Scene s;
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level level, std::string_view, std::string_view msg) {
        if (level == engine::log::Level::Error) errors.emplace_back(msg);
    });
    Object& o = s.e.CreateObject("Shard");
    auto& poly = o.AddComponent<engine::PolygonCollider2D>();
    EXPECT_NE(s.physics.OverlapPoint({0.4f, 0.4f}), nullptr);  // the default square
    // A triangle given in clockwise order, with a duplicate point inside: its hull is used.
    poly.SetPoints({{0.0f, 2.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {-1.0f, 0.0f}, {1.0f, 0.0f}});
    EXPECT_TRUE(poly.InWorld());
    // The hull is the triangle (-1, 0), (1, 0), (0, 2), whose half width at height y is 1 - y / 2.
    // At 1.5 that is 0.25, so x = 0 is inside; at 1.0 it is 0.5, so x = 0.9 is outside.
    EXPECT_NE(s.physics.OverlapPoint({0.0f, 1.5f}), nullptr);
    EXPECT_EQ(s.physics.OverlapPoint({0.9f, 1.0f}), nullptr);
    EXPECT_TRUE(errors.empty());
    poly.SetPoints({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}});  // a line
    // Refused points take the collider out of the world; the earlier triangle does not stay in
    // use.
    EXPECT_FALSE(poly.InWorld());
    std::vector<Vec2> circle;
    // Twelve points 30 degrees apart on a circle are all corners of their hull, so dropping inner
    // points cannot bring the count down to eight.
    for (int i = 0; i < 12; ++i) circle.push_back(Vec2::Rotate({1.0f, 0.0f}, 30.0f * float(i)));
    poly.SetPoints(circle);
    EXPECT_FALSE(poly.InWorld());
    engine::log::RemoveListener(id);
    // One error for the line and one for the circle, in that order.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("at most 8"), std::string::npos);
}

}  // namespace
