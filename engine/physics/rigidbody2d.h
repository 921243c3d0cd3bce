// Rigidbody2D puts its object under the simulation: the world moves the body and the object follows.
// Settings may be changed at any time; before the body exists they wait for it. Angles are degrees.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class Physics;
namespace physics_detail {
struct BodySlot;
class PhysicsWorld;
}  // namespace physics_detail

enum class BodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D {
    Force,    // newtons, spread over the next step
    Impulse,  // newton-seconds, changes the velocity at once by impulse / mass
};

class Rigidbody2D : public Component {
  public:
    BodyType2D BodyType() const { return type_; }
    void SetBodyType(BodyType2D type);

    // The body's mass. By default it is the set mass (1 unless changed) whatever the colliders'
    // sizes; with the automatic mass it comes from the colliders' areas and densities.
    float Mass() const;
    void SetMass(float mass);
    bool UseAutoMass() const { return autoMass_; }
    void SetUseAutoMass(bool autoMass);

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float LinearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);
    bool FixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    // A body that is not simulated neither moves nor collides nor answers queries.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    // The body's pose as the world holds it (the object's when there is no body yet).
    Vec2 Position() const;
    float Rotation() const;

    // Forces and impulses are ignored while the body does not exist (object inactive) and for
    // bodies that are not dynamic.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    void AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
        AddForceAtPosition(impulse, worldPoint, ForceMode2D::Impulse);
    }

    bool IsAwake() const;
    void WakeUp();
    void Sleep();
    bool HasBody() const { return body_ != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class physics_detail::PhysicsWorld;
    void SettingsChanged();

    BodyType2D type_ = BodyType2D::Dynamic;
    float mass_ = 1.0f;
    bool autoMass_ = false;
    float gravityScale_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    bool fixedRotation_ = false;
    bool simulated_ = true;
    Vec2 velocity_{};            // waits here until the body exists
    float angularVelocity_ = 0;  // degrees per second, likewise

    Physics* physics_ = nullptr;
    physics_detail::BodySlot* slot_ = nullptr;
    b2Body* body_ = nullptr;
};

}  // namespace engine
