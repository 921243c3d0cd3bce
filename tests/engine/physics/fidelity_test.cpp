#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <vector>

#include "physics_scene.h"

using namespace physics_test;

namespace {

// The engine must hand Box2D exactly the world a direct user would build and then leave it alone:
// writing poses back to objects must never come back as a teleport, and a set mass must be the
// plain Box2D mass. So a pile run through engine frames matches a bare world step for step.
TEST(Fidelity, EngineWorldMatchesABareBox2DWorldStepForStep) {
    const std::vector<Vec2> drops = {{0.1f, 1.0f},  {0.4f, 1.5f},  {-0.2f, 2.1f}, {0.0f, 2.6f},
                                     {0.35f, 3.2f}, {-0.3f, 3.9f}, {0.2f, 4.4f},  {-0.1f, 5.0f}};
    Scene s;
    Object& floor = s.e.CreateObject("Floor");
    floor.SetPosition({0.0f, -0.5f});
    floor.AddComponentWith<engine::BoxCollider2D>([](engine::BoxCollider2D& c) { c.SetSize({4.0f, 1.0f}); });
    for (Vec2 p : drops) {
        Object& o = s.e.CreateObject("Ball");
        o.SetPosition(p);
        o.AddComponent<engine::Rigidbody2D>();
        o.AddComponentWith<engine::CircleCollider2D>([](engine::CircleCollider2D& c) { c.SetRadius(0.3f); });
    }

    b2World bare(b2Vec2(0.0f, -9.81f));
    {
        b2BodyDef def;
        def.position.Set(0.0f, -0.5f);
        b2PolygonShape box;
        box.SetAsBox(2.0f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        bare.CreateBody(&def)->CreateFixture(&fd);
    }
    for (Vec2 p : drops) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.y);
        def.angularDamping = 0.05f;
        b2Body* body = bare.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.3f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.friction = 0.4f;
        fd.density = 1.0f;
        body->CreateFixture(&fd);
        b2MassData md{1.0f, {0.0f, 0.0f}, 0.5f * 0.3f * 0.3f};
        body->SetMassData(&md);
    }

    b2World& ours = s.physics.World();
    for (int frame = 0; frame < 120; ++frame) {
        long before = s.physics.StepCount();
        s.e.Frame(kFrame);
        for (long i = before; i < s.physics.StepCount(); ++i) bare.Step(0.02f, 8, 3);
        ASSERT_EQ(ours.GetBodyCount(), bare.GetBodyCount());
        for (b2Body *a = ours.GetBodyList(), *b = bare.GetBodyList(); a; a = a->GetNext(), b = b->GetNext()) {
            ASSERT_EQ(a->GetPosition().x, b->GetPosition().x) << "frame " << frame;
            ASSERT_EQ(a->GetPosition().y, b->GetPosition().y) << "frame " << frame;
            ASSERT_EQ(a->GetAngle(), b->GetAngle()) << "frame " << frame;
        }
    }
    // And the objects show where their bodies are.
    for (Object* root : s.e.RootObjects()) {
        if (auto* rb = root->GetComponent<engine::Rigidbody2D>()) {
            EXPECT_EQ(root->Position(), rb->Position());
            EXPECT_NEAR(root->Rotation(), rb->Rotation(), 1e-3f);
        }
    }
}

}  // namespace
