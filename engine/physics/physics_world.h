// Internal to the physics module: the Box2D world, one body slot per object with physics
// components, and the contacts gathered during a step. Nothing outside engine/physics includes this.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace engine::physics_detail {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// The one body of an object: owned by its Rigidbody2D when it has one, static otherwise.
struct BodySlot {
    Object* object = nullptr;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider2D*> colliders;
    // What the body last agreed with: the object's transform versions (its own and its parents')
    // and parent, and its world scale.
    uint64_t version = 0;
    const Object* parent = nullptr;
    Vec2 scale{1.0f, 1.0f};
    // The pose last written back to the object.
    b2Vec2 writtenPosition{0.0f, 0.0f};
    float writtenAngle = 0.0f;
    size_t index = 0;  // in PhysicsWorld::slots
};

// A contact that began during a step, kept until the step is over.
struct ContactEvent {
    Weak<Collider2D> a, b;
    bool trigger = false;
    Vec2 point{};
    Vec2 normal{};            // from a toward b
    Vec2 relativeVelocity{};  // a's velocity relative to b's at the point
};

class PhysicsWorld : public b2ContactListener, public b2ContactFilter {
  public:
    explicit PhysicsWorld(const PhysicsSettings& settings);
    ~PhysicsWorld() override;

    void Attach(Physics& physics, Collider2D& c);
    void Detach(Collider2D& c);
    void Refit(Collider2D& c);
    void ApplyMaterial(Collider2D& c);
    void ApplyFilter(Collider2D& c);
    void Attach(Physics& physics, Rigidbody2D& rb);
    void Detach(Rigidbody2D& rb);
    void ApplySettings(Rigidbody2D& rb);

    void SyncTransforms();
    long SyncCount() const { return syncs_; }
    void Step(float dt, int velocityIterations, int positionIterations);
    std::vector<ContactEvent> TakeEvents() { return std::exchange(events_, {}); }
    size_t BodyCount() const { return slots_.size(); }

    b2World& World() { return world_; }
    // The candidates of the query being answered; reused by every query.
    std::vector<b2Fixture*>& QueryScratch() { return queryScratch_; }
    // The collider a fixture belongs to.
    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }

    // b2ContactListener / b2ContactFilter
    void BeginContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  private:
    BodySlot& SlotFor(Object& o);
    void Release(BodySlot& slot);  // destroys the slot when nothing uses it any more
    void CreateFixture(BodySlot& slot, Collider2D& c);
    void DestroyFixture(Collider2D& c);
    void ApplyMass(BodySlot& slot);
    void ApplyBodyType(BodySlot& slot);
    void Teleport(BodySlot& slot);
    void WriteBack();
    void CheckUnlocked() const;

    b2World world_;
    std::vector<std::unique_ptr<BodySlot>> slots_;
    std::unordered_map<const Object*, BodySlot*> byObject_;
    std::vector<ContactEvent> events_;
    std::vector<b2Fixture*> queryScratch_;
    // The engine whose objects the bodies follow (known from the first body on), and its count of
    // transform changes when the bodies last agreed with every object.
    const Engine* engine_ = nullptr;
    uint64_t syncedAt_ = 0;
    bool synced_ = false;
    long syncs_ = 0;
};

// The sum of the transform versions of an object and its ancestors: it changes whenever any of them
// is moved, rotated or scaled.
uint64_t ChainVersion(const Object& o);

}  // namespace engine::physics_detail
