// Contact calls. A component that also derives CollisionListener2D hears when a collider of its
// object starts touching another. The calls come after the world step that found the contact, never
// from inside it, and not at all when either object was destroyed or disabled in the meantime.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Object;
class Rigidbody2D;

// One new contact as this object sees it. The pointers hold for the call only; keep WeakOf(...)
// handles to remember anything past it.
struct Collision2D {
    Collider2D* Collider = nullptr;     // the collider touched
    Collider2D* OwnCollider = nullptr;  // this object's collider that touched it
    Rigidbody2D* Rigidbody = nullptr;   // the touched collider's body, nullptr when static
    Vec2 Point{};                       // mean of the contact points
    Vec2 Normal{};                      // unit, pointing from the touched collider toward this one
    Vec2 RelativeVelocity{};            // this body's velocity relative to the touched one, at the point

    Object& GetObject() const;  // the touched collider's object
};

class CollisionListener2D {
  public:
    virtual ~CollisionListener2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    // Called on both objects when either collider is a trigger.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
};

}  // namespace engine
