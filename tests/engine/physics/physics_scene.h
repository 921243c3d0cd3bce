// A small world for the physics tests: an engine with the physics module and helpers that build
// static boxes and balls.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace physics_test {

using engine::Object;
using engine::Vec2;

// One frame holds exactly one physics step at this delta.
constexpr float kStepFrame = 0.02f;
constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
    explicit Scene(engine::PhysicsSettings settings = {}) : physics(e.AddModule<engine::Physics>(settings)) {}

    // A static box: a collider and no rigid body.
    Object& Box(std::string name, Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object& o = e.CreateObject(std::move(name), parent);
        o.SetPosition(position);
        o.AddComponent<engine::BoxCollider2D>().SetSize(size);
        return o;
    }
    // A floor whose top is at y = 0.
    Object& Floor() { return Box("Floor", {0.0f, -0.5f}, {20.0f, 1.0f}); }

    Object& Ball(std::string name, Vec2 position, float radius = 0.5f, Object* parent = nullptr) {
        Object& o = e.CreateObject(std::move(name), parent);
        o.SetPosition(position);
        o.AddComponent<engine::Rigidbody2D>();
        o.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
        return o;
    }

    void Frames(int n, float dt = kStepFrame) {
        for (int i = 0; i < n; ++i) e.Frame(dt);
    }

    engine::Engine e;
    engine::Physics& physics;
};

inline engine::Rigidbody2D& Body(Object& o) {
    return *o.GetComponent<engine::Rigidbody2D>();
}

}  // namespace physics_test
