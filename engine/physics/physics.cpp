#include "engine/physics/physics.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

using physics_detail::ContactEvent;

// A collider still able to take part in a contact call.
bool Live(const Collider2D* c) {
    return c && c->IsActiveAndEnabled() && !c->IsDestroying() && !c->GetObject().IsDestroying();
}

// Makes one side's calls for a contact: every listening component of self's object hears it.
void DeliverSide(const Weak<Collider2D>& self, const Weak<Collider2D>& other, const ContactEvent& ev,
                 bool selfIsB) {
    Collider2D* s = self.Get();
    Collider2D* o = other.Get();
    if (!Live(s) || !Live(o)) return;
    // Components added by a call below hear the next contact, not this one.
    const size_t count = s->GetObject().Components().size();
    for (size_t i = 0; i < count; ++i) {
        // Every earlier call may have destroyed, disabled or unloaded either side.
        s = self.Get();
        o = other.Get();
        if (!Live(s) || !Live(o)) return;
        const auto& components = s->GetObject().Components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        auto* listener = dynamic_cast<CollisionListener2D*>(c);
        if (!listener || !c->IsActiveAndEnabled() || c->IsDestroying()) continue;
        if (ev.trigger) {
            s->GetEngine().Guard(c, "OnTriggerEnter2D", [&] { listener->OnTriggerEnter2D(*o); });
        } else {
            Collision2D col;
            col.Collider = o;
            col.OwnCollider = s;
            col.Rigidbody = o->AttachedRigidbody();
            col.Point = ev.point;
            col.Normal = selfIsB ? ev.normal : -ev.normal;
            col.RelativeVelocity = selfIsB ? -ev.relativeVelocity : ev.relativeVelocity;
            s->GetEngine().Guard(c, "OnCollisionEnter2D", [&] { listener->OnCollisionEnter2D(col); });
        }
    }
}

void Deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& ev : events) {
        DeliverSide(ev.a, ev.b, ev, false);
        DeliverSide(ev.b, ev.a, ev, true);
    }
}

}  // namespace

Object& Collision2D::GetObject() const {
    return Collider->GetObject();
}

Physics::Physics(PhysicsSettings settings)
    : settings_(settings), world_(std::make_unique<physics_detail::PhysicsWorld>(settings_)) {}

Physics::~Physics() = default;

Physics* PhysicsOf(const Engine& engine) {
    return engine.GetModule<Physics>();
}

Vec2 Physics::Gravity() const {
    return physics_detail::FromB2(world_->World().GetGravity());
}

void Physics::SetGravity(Vec2 gravity) {
    settings_.Gravity = gravity;
    b2World& w = world_->World();
    w.SetGravity(physics_detail::ToB2(gravity));
    // Resting bodies would not notice the change on their own.
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

b2World& Physics::World() {
    return world_->World();
}

size_t Physics::BodyCount() const {
    return world_->BodyCount();
}

void Physics::SyncTransforms() {
    world_->SyncTransforms();
}

long Physics::TransformSyncs() const {
    return world_->SyncCount();
}

void Physics::Simulate(float dt) {
    if (!(dt > 0.0f)) return;
    world_->Step(dt, settings_.VelocityIterations, settings_.PositionIterations);
    ++steps_;
    Deliver(world_->TakeEvents());
}

void Physics::StepPhysics(Engine&, float dt) {
    if (mode_ == SimulationMode::Automatic) Simulate(dt);
}

}  // namespace engine
