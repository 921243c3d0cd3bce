// The 2D physics module: one Box2D world per engine, stepped once per physics step of the frame.
// World units are metres; angles given to and taken from this module are degrees.
//
//   auto& physics = engine.AddModule<engine::Physics>();      // gravity (0, -9.81) unless told
//   Object& ball = engine.CreateObject("Ball");
//   ball.AddComponent<engine::Rigidbody2D>();
//   ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
//   for (const auto& hit : physics.BoxCastAll(center, {1, 1}, 0, {0, 1}, 0.01f)) ...
//
// Each step: objects moved by code since the last step carry their new pose into their bodies, the
// world steps, the bodies' poses go back to their objects, then contact calls are made.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision_listener2d.h"
#include "engine/physics/rigidbody2d.h"

class b2World;

namespace engine {

namespace physics_detail {
class PhysicsWorld;
}

enum class SimulationMode {
    Automatic,  // the world steps with every physics step of the frame
    Script,     // only Simulate steps it; with no caller the world stands still
};

struct PhysicsSettings {
    Vec2 Gravity{0.0f, -9.81f};
    int VelocityIterations = 8;
    int PositionIterations = 3;
    bool AllowSleep = true;
    bool QueriesHitTriggers = true;
    // A ray or cast that starts inside a collider reports it at distance 0.
    bool QueriesStartInColliders = true;
};

// One result of a query. The collider is held weakly: a stored hit reads as empty once it is gone.
struct RaycastHit2D {
    Weak<Collider2D> Collider;
    Vec2 Point{};
    Vec2 Normal{};       // the surface normal at the point; zero for a pure point test
    float Distance = 0;  // along the query's direction
    float Fraction = 0;  // Distance over the query's length

    explicit operator bool() const { return bool(Collider); }
    Object* GetObject() const {
        Collider2D* c = Collider.Get();
        return c ? &c->GetObject() : nullptr;
    }
    Rigidbody2D* GetRigidbody() const {
        Collider2D* c = Collider.Get();
        return c ? c->AttachedRigidbody() : nullptr;
    }
};

class Physics : public Module {
  public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit Physics(PhysicsSettings settings = {});
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    const PhysicsSettings& Settings() const { return settings_; }
    void SetQueriesHitTriggers(bool hit) { settings_.QueriesHitTriggers = hit; }

    SimulationMode GetSimulationMode() const { return mode_; }
    void SetSimulationMode(SimulationMode mode) { mode_ = mode; }
    // Steps the world by dt seconds at once, whatever the mode (then makes that step's contact calls).
    void Simulate(float dt);
    // Steps taken so far, by the frame or by Simulate.
    long StepCount() const { return steps_; }
    size_t BodyCount() const;

    // Carries poses set by code into the bodies now; every query does this first. The pass over the
    // bodies is skipped when no transform has changed since the last one, so many queries in one
    // step cost one pass.
    void SyncTransforms();
    // Passes made so far over the bodies to carry in poses set by code.
    long TransformSyncs() const;

    // --- queries (directions need not be unit length; a layer mask picks colliders by category) ---
    // The nearest collider along the ray. A zero direction or zero distance asks for the collider
    // that contains the origin, as OverlapPoint does.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                         uint32_t layerMask = kAllLayers);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                                         uint32_t layerMask = kAllLayers);
    // Sweeps a box (size, rotated by angle degrees) from center along direction for distance and
    // reports every collider it touches, nearest first; those it overlaps at the start come at distance 0.
    std::vector<RaycastHit2D> BoxCastAll(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                                         uint32_t layerMask = kAllLayers);
    // The same into the caller's list (emptied first), for a cast made every step: a list kept from
    // step to step spares the heap.
    void BoxCastAll(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                    std::vector<RaycastHit2D>& hits, uint32_t layerMask = kAllLayers);
    RaycastHit2D BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                         uint32_t layerMask = kAllLayers);
    // Whether the same sweep touches any collider that accept takes: the answer BoxCastAll and a
    // look through its hits would give, without measuring, keeping or ordering them, and ending at
    // the first one. Only colliders accept takes are tested against the box.
    bool BoxCastAny(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                    const std::function<bool(const Collider2D&)>& accept, uint32_t layerMask = kAllLayers);
    // A collider that contains the point, or nullptr. Use the pointer within this step.
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers);

    // The Box2D world itself, for tools and debugging views.
    b2World& World();

    void StepPhysics(Engine&, float dt) override;

  private:
    friend class Collider2D;
    friend class Rigidbody2D;
    physics_detail::PhysicsWorld& Impl() { return *world_; }

    PhysicsSettings settings_;
    std::unique_ptr<physics_detail::PhysicsWorld> world_;
    SimulationMode mode_ = SimulationMode::Automatic;
    long steps_ = 0;
};

// The engine's physics module, or nullptr when none was added.
Physics* PhysicsOf(const Engine& engine);

}  // namespace engine
