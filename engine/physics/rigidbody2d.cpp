/*
 * Holds a rigidbody's settings and passes them to its Box2D body. Enabling joins the physics
 * world, which fills in the body pointer, and disabling clears it again. Setters store the value
 * first and then have the world apply the whole set; without a world the values wait for the next
 * attach. Velocity lives in the body while there is one and in a field otherwise. Angles are
 * degrees here and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;

void Rigidbody2D::OnEnable() {
    Physics* physics = PhysicsOf(GetEngine());
    if (!physics) {
        log::ErrorF("physics",
                    "{} has no world to join: add engine::Physics to the engine before such objects",
                    DescribeComponent(*this));
        // The component stays without a body; its setters still store their values.
        return;
    }
    physics->Impl().Attach(*physics, *this);
}

void Rigidbody2D::OnDisable() {
    // Null when the rigidbody never joined, was refused as a second one, or outlived the world.
    if (physics_) physics_->Impl().Detach(*this);
}

void Rigidbody2D::SettingsChanged() {
    if (physics_) physics_->Impl().ApplySettings(*this);
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
    type_ = type;
    SettingsChanged();
}

float Rigidbody2D::Mass() const {
    // Box2D reports zero mass for bodies that are not dynamic, so those return the set mass.
    if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = std::max(mass, 1e-4f);
    // ApplyMass ignores mass_ while the automatic mass is on, so setting a mass turns it off.
    autoMass_ = false;
    SettingsChanged();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
    // mass_ is kept, so turning the automatic mass off brings the earlier set mass back.
    autoMass_ = autoMass;
    SettingsChanged();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    SettingsChanged();
}

void Rigidbody2D::SetLinearDamping(float damping) {
    // Negative damping would speed the body up, so -1 is stored as 0.
    linearDamping_ = std::max(0.0f, damping);
    SettingsChanged();
}

void Rigidbody2D::SetAngularDamping(float damping) {
    angularDamping_ = std::max(0.0f, damping);
    SettingsChanged();
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    SettingsChanged();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    SettingsChanged();
}

Vec2 Rigidbody2D::Velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    // The field is not updated while a body exists.
    if (body_)
        body_->SetLinearVelocity(ToB2(velocity));
    else
        velocity_ = velocity;
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_)
        body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    else
        angularVelocity_ = degreesPerSecond;
}

Vec2 Rigidbody2D::Position() const {
    // After the object is moved, this shows the old pose until the next sync.
    return body_ ? FromB2(body_->GetPosition()) : GetObject().Position();
}

float Rigidbody2D::Rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : GetObject().Rotation();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // The true arguments wake a sleeping body, which would otherwise ignore the push.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // A push off the centre of mass also turns the body.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces, so waking does not resume the old
    // motion.
    if (body_) body_->SetAwake(false);
}

}  // namespace engine
