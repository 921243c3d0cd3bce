/*
 * Keeps a Box2D world and the engine's objects in agreement. An object with physics components
 * gets one slot with one body, shared by its colliders and its rigidbody: attaching finds or makes
 * the slot, and detaching releases it once nobody uses it. A step first carries changed object
 * transforms into the bodies, then runs Box2D, then writes moved bodies back to their objects.
 * Contacts that begin during the step are queued as events for later pickup. Attaching, detaching
 * and refitting need the world unlocked, so they cannot run inside Box2D's callbacks.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine::physics_detail {

namespace {

b2BodyType ToB2Type(BodyType2D t) {
    switch (t) {
        case BodyType2D::Dynamic:
            return b2_dynamicBody;
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enumerators; such a body stays static.
    return b2_staticBody;
}

}  // namespace

// Equal sums do not prove equal ancestors: versions 2 + 3 under one parent and 2 + 3 under another
// both give 5. Callers therefore compare the parent pointer as well.
uint64_t ChainVersion(const Object& o) {
    uint64_t v = 0;
    for (const Object* p = &o; p; p = p->Parent()) v += p->TransformVersion();
    return v;
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : world_(ToB2(settings.Gravity)) {
    // Box2D keeps raw pointers to its listener and filter, so this object must stay at one address
    // while the world lives.
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetAllowSleeping(settings.AllowSleep);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first (the engine destroys objects before modules); any still here
    // must not reach into a world that is going away.
    for (auto& slot : slots_) {
        for (Collider2D* c : slot->colliders) {
            c->fixture_ = nullptr;
            c->slot_ = nullptr;
            c->physics_ = nullptr;
        }
        // With physics_ cleared, a rigidbody disabled later skips its Detach call.
        if (Rigidbody2D* rb = slot->rigidbody) {
            rb->body_ = nullptr;
            rb->slot_ = nullptr;
            rb->physics_ = nullptr;
        }
    }
}

void PhysicsWorld::CheckUnlocked() const {
    // Box2D holds this lock for the length of its step, callbacks included, and refuses to create
    // or destroy bodies and fixtures meanwhile.
    CP_ASSERT(!world_.IsLocked(),
              "The physics world was changed from inside its own step; change bodies from component "
              "calls (contact calls come after the step).");
}

// ---------------------------------------------------------------- slots

BodySlot& PhysicsWorld::SlotFor(Object& o) {
    if (auto it = byObject_.find(&o); it != byObject_.end()) return *it->second;
    engine_ = &o.GetEngine();
    // The slot lives on the heap because the body's user data, byObject_ and the components keep
    // its raw address, which must survive growth of slots_.
    auto owned = std::make_unique<BodySlot>();
    BodySlot& slot = *owned;
    slot.object = &o;
    slot.index = slots_.size();
    slot.scale = o.LossyScale();
    slot.version = ChainVersion(o);
    slot.parent = o.Parent();

    b2BodyDef def;
    // Each body starts static; attaching a rigidbody switches the type later through
    // ApplySettings.
    def.type = b2_staticBody;
    def.position = ToB2(o.Position());
    def.angle = o.Rotation() * kDeg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&slot);
    slot.body = world_.CreateBody(&def);
    // Taken from the body itself, so WriteBack compares like with like and leaves an unmoved
    // object alone.
    slot.writtenPosition = slot.body->GetPosition();
    slot.writtenAngle = slot.body->GetAngle();

    byObject_[&o] = &slot;
    slots_.push_back(std::move(owned));
    return slot;
}

void PhysicsWorld::Release(BodySlot& slot) {
    if (slot.rigidbody || !slot.colliders.empty()) return;
    world_.DestroyBody(slot.body);
    byObject_.erase(slot.object);
    // Removal swaps with the last slot: releasing index 1 of 4 moves slot 3 into place 1 and
    // corrects its index. The index is copied first because the move assignment frees the slot
    // that the reference points to.
    size_t i = slot.index;
    if (i + 1 != slots_.size()) {
        slots_[i] = std::move(slots_.back());
        slots_[i]->index = i;
    }
    slots_.pop_back();
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Attach(Physics& physics, Collider2D& c) {
    CheckUnlocked();
    Object& o = c.GetObject();
    // This check only reports; the collider is attached to its own object's slot either way.
    if (!o.GetComponent<Rigidbody2D>()) {
        // Colliders join only their own object's body. One under a moving body would be a separate
        // static body that the parent keeps running into.
        for (const Object* p = o.Parent(); p; p = p->Parent())
            if (p->GetComponent<Rigidbody2D>()) {
                log::ErrorF(
                    "physics",
                    "{} sits under the Rigidbody2D of '{}' and will not move with it: put colliders on the "
                    "Rigidbody2D's own object",
                    DescribeComponent(c), p->Name());
                break;
            }
    }
    BodySlot& slot = SlotFor(o);
    c.physics_ = &physics;
    c.slot_ = &slot;
    slot.colliders.push_back(&c);
    CreateFixture(slot, c);
    // Box2D recomputes the mass from the shapes when a fixture with density is added, so a set
    // mass has to be put back afterwards.
    ApplyMass(slot);
}

void PhysicsWorld::Detach(Collider2D& c) {
    CheckUnlocked();
    BodySlot* slot = c.slot_;
    DestroyFixture(c);
    c.slot_ = nullptr;
    c.physics_ = nullptr;
    // A collider without a slot has nothing more to undo.
    if (!slot) return;
    auto& list = slot->colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    ApplyMass(*slot);
    // Comes last because it may free the slot.
    Release(*slot);
}

// Overwrites fixture_, so an existing fixture must be destroyed first, as Refit and Teleport do.
// When no shape can be built, fixture_ stays null and the other methods check for that.
void PhysicsWorld::CreateFixture(BodySlot& slot, Collider2D& c) {
    ColliderShape shape;
    if (!c.BuildShape(slot.scale, shape)) return;  // e.g. scaled to nothing: no fixture until it grows

    b2FixtureDef def;
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.density = c.density_;
    def.isSensor = c.trigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Both shapes are declared outside the branches because def.shape points at one until
    // CreateFixture, where Box2D clones it.
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (shape.kind == ColliderShape::Kind::Circle) {
        circle.m_p = ToB2(shape.center);
        circle.m_radius = shape.radius;
        def.shape = &circle;
    } else if (shape.kind == ColliderShape::Kind::Box) {
        polygon.SetAsBox(shape.halfSize.x, shape.halfSize.y, ToB2(shape.center), 0.0f);
        def.shape = &polygon;
    } else {
        // shape.count must stay within kMaxPolygonPoints, the size of this array.
        b2Vec2 points[kMaxPolygonPoints];
        for (int i = 0; i < shape.count; ++i) points[i] = ToB2(shape.points[i]);
        polygon.Set(points, shape.count);
        def.shape = &polygon;
    }
    c.fixture_ = slot.body->CreateFixture(&def);
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
    if (!c.fixture_) return;
    // The body is reached through the fixture, so this does not depend on the collider's slot.
    c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
}

void PhysicsWorld::Refit(Collider2D& c) {
    CheckUnlocked();
    // A collider that is not attached gets its current shape when it attaches.
    if (!c.slot_) return;
    DestroyFixture(c);
    CreateFixture(*c.slot_, c);
    ApplyMass(*c.slot_);
    // A sleeping body would not react to its new shape until something else woke it.
    if (c.slot_->body->GetType() != b2_staticBody) c.slot_->body->SetAwake(true);
}

void PhysicsWorld::ApplyMaterial(Collider2D& c) {
    if (!c.fixture_) return;
    c.fixture_->SetFriction(c.friction_);
    c.fixture_->SetRestitution(c.bounciness_);
    c.fixture_->SetSensor(c.trigger_);
    // SetDensity alone leaves the body's mass as it was, so a change needs ApplyMass; an equal
    // density skips that work.
    if (c.fixture_->GetDensity() != c.density_) {
        c.fixture_->SetDensity(c.density_);
        ApplyMass(*c.slot_);
    }
}

void PhysicsWorld::ApplyFilter(Collider2D& c) {
    // Box2D checks the existing contacts again on the next step through ShouldCollide, which reads
    // the masks straight from the colliders.
    if (c.fixture_) c.fixture_->Refilter();
}

// Both sides must accept each other. With a of category 1 and mask 2, and b of category 2 and mask
// 4, a accepts b (2 & 2) but b refuses a (1 & 4 is 0), so they pass through. This replaces Box2D's
// default filter, so filter data on fixtures has no effect.
bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    return (a->category_ & b->mask_) != 0 && (b->category_ & a->mask_) != 0;
}

// ---------------------------------------------------------------- rigid bodies

void PhysicsWorld::Attach(Physics& physics, Rigidbody2D& rb) {
    CheckUnlocked();
    BodySlot& slot = SlotFor(rb.GetObject());
    // The refused rigidbody keeps a null physics_, so its setters just store values and disabling
    // it leaves the first one's slot alone.
    if (slot.rigidbody && slot.rigidbody != &rb) {
        log::ErrorF("physics", "{} is a second Rigidbody2D on its object and stays out of the world",
                    DescribeComponent(rb));
        return;
    }
    slot.rigidbody = &rb;
    rb.physics_ = &physics;
    rb.slot_ = &slot;
    rb.body_ = slot.body;
    // A slot made earlier by colliders may lag behind its object; catching up now makes the
    // rigidbody's pose right before the next sync.
    if (ChainVersion(*slot.object) != slot.version || slot.object->Parent() != slot.parent) Teleport(slot);
    // Must precede the velocities: Box2D ignores velocity on a static body, and changing fixed
    // rotation clears the spin.
    ApplySettings(rb);
    slot.body->SetLinearVelocity(ToB2(rb.velocity_));
    slot.body->SetAngularVelocity(rb.angularVelocity_ * kDeg2Rad);
}

void PhysicsWorld::Detach(Rigidbody2D& rb) {
    CheckUnlocked();
    BodySlot* slot = rb.slot_;
    rb.body_ = nullptr;
    rb.slot_ = nullptr;
    rb.physics_ = nullptr;
    // Motion is not carried over: a rigidbody enabled again starts at rest unless a velocity is
    // set in between.
    rb.velocity_ = {};
    rb.angularVelocity_ = 0.0f;
    if (!slot || slot->rigidbody != &rb) return;
    // Cleared before ApplyBodyType, which picks static for a slot without a rigidbody.
    slot->rigidbody = nullptr;
    if (!slot->colliders.empty()) {
        // The colliders stay behind as a static body where the object now stands.
        ApplyBodyType(*slot);
        // A rigidbody with simulation off may have left the body disabled, which would keep the
        // remaining colliders from colliding.
        slot->body->SetEnabled(true);
        ApplyMass(*slot);
    }
    Release(*slot);
}

void PhysicsWorld::ApplyBodyType(BodySlot& slot) {
    b2BodyType type = slot.rigidbody ? ToB2Type(slot.rigidbody->type_) : b2_staticBody;
    if (slot.body->GetType() != type) slot.body->SetType(type);
}

void PhysicsWorld::ApplySettings(Rigidbody2D& rb) {
    CheckUnlocked();
    BodySlot* slot = rb.slot_;
    if (!slot) return;
    b2Body* body = slot->body;
    // The type goes first because ApplyMass at the end does nothing unless the body is dynamic.
    ApplyBodyType(*slot);
    body->SetGravityScale(rb.gravityScale_);
    body->SetLinearDamping(rb.linearDamping_);
    body->SetAngularDamping(rb.angularDamping_);
    // Box2D recomputes the mass from the shapes on this change, another reason for ApplyMass to
    // come last.
    if (body->IsFixedRotation() != rb.fixedRotation_) body->SetFixedRotation(rb.fixedRotation_);
    if (body->IsEnabled() != rb.simulated_) body->SetEnabled(rb.simulated_);
    ApplyMass(*slot);
}

void PhysicsWorld::ApplyMass(BodySlot& slot) {
    b2Body* body = slot.body;
    if (body->GetType() != b2_dynamicBody) return;  // Box2D keeps other bodies massless
    body->ResetMassData();
    const Rigidbody2D* rb = slot.rigidbody;
    if (!rb || rb->autoMass_) return;

    // A set mass keeps the colliders' centre and scales their rotational inertia to match.
    b2MassData fromShapes;
    body->GetMassData(&fromShapes);
    // The floor keeps the mass above zero, which Box2D would replace with 1.
    float mass = std::max(rb->mass_, 1e-4f);
    b2MassData md;
    md.mass = mass;
    md.center = fromShapes.center;
    float centerSq = b2Dot(fromShapes.center, fromShapes.center);
    // Box2D gives inertia about the body's origin, so the centre's offset is taken out, the rest
    // scaled, and the offset added back for the new mass. Shapes of mass 2 and inertia 3 with the
    // centre 1 away leave 3 - 2 = 1; a set mass of 4 gives 1 * (4 / 2) + 4 = 6.
    float aboutCenter = fromShapes.I - fromShapes.mass * centerSq;
    // The test also prevents a division by zero when the shapes have no mass.
    if (fromShapes.mass > 0.0f && aboutCenter > 0.0f)
        md.I = aboutCenter * (mass / fromShapes.mass) + mass * centerSq;
    else
        md.I = 0.5f * mass * 0.25f + mass * centerSq;  // a body without area: as a disc of radius 0.5
    body->SetMassData(&md);
}

// ---------------------------------------------------------------- poses

void PhysicsWorld::Teleport(BodySlot& slot) {
    Object& o = *slot.object;
    Vec2 scale = o.LossyScale();
    if (scale != slot.scale) {
        // Stored before the rebuild, because CreateFixture reads the scale from the slot. Scale is
        // baked into the shapes, so a plain move keeps the fixtures.
        slot.scale = scale;
        for (Collider2D* c : slot.colliders) {
            DestroyFixture(*c);
            CreateFixture(slot, *c);
        }
        ApplyMass(slot);
    }
    slot.body->SetTransform(ToB2(o.Position()), o.Rotation() * kDeg2Rad);
    if (slot.body->GetType() != b2_staticBody) slot.body->SetAwake(true);
    // Recording the new state keeps the next sync from teleporting again and WriteBack from
    // returning the same pose to the object.
    slot.version = ChainVersion(o);
    slot.parent = o.Parent();
    slot.writtenPosition = slot.body->GetPosition();
    slot.writtenAngle = slot.body->GetAngle();
}

void PhysicsWorld::SyncTransforms() {
    CheckUnlocked();
    // A body agrees with its object from its creation on, and again after each pass; only a
    // transform change somewhere can part them. (Poses written back by a step count as changes:
    // the children of a moved body move with it.)
    if (!engine_) return;
    const uint64_t changes = engine_->TransformChanges();
    // synced_ marks that a pass has happened at all, so a change count equal to the initial
    // syncedAt_ cannot skip the first one.
    if (synced_ && changes == syncedAt_) return;
    ++syncs_;
    for (auto& owned : slots_) {
        BodySlot& slot = *owned;
        if (ChainVersion(*slot.object) != slot.version || slot.object->Parent() != slot.parent)
            Teleport(slot);
    }
    syncedAt_ = changes;
    synced_ = true;
}

void PhysicsWorld::WriteBack() {
    for (auto& owned : slots_) {
        BodySlot& slot = *owned;
        b2Body* body = slot.body;
        // Static and disabled bodies follow their objects, so there is no pose to return.
        if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        const b2Vec2& p = body->GetPosition();
        float angle = body->GetAngle();
        if (p == slot.writtenPosition && angle == slot.writtenAngle) continue;  // asleep or at rest
        Object& o = *slot.object;
        o.SetPosition(FromB2(p));
        o.SetRotation(angle * kRad2Deg);
        slot.writtenPosition = p;
        slot.writtenAngle = angle;
        // Takes in the two writes above, so the next sync does not mistake them for an outside
        // move and teleport the body.
        slot.version = ChainVersion(o);
    }
}

void PhysicsWorld::Step(float dt, int velocityIterations, int positionIterations) {
    // Without this first, WriteBack could overwrite a move made by the game with the body's
    // simulated pose.
    SyncTransforms();
    world_.Step(dt, velocityIterations, positionIterations);
    WriteBack();
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::BeginContact(b2Contact* contact) {
    // Runs inside the step while the world is locked, so it only records. The handles are weak
    // because a collider may be gone before the event is handled.
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactEvent ev;
    ev.a = WeakOf(ColliderOf(fa));
    ev.b = WeakOf(ColliderOf(fb));
    // Box2D computes no contact points for sensors, so trigger events keep zero point, normal and
    // velocity.
    ev.trigger = fa->IsSensor() || fb->IsSensor();
    if (!ev.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        b2Vec2 p(0.0f, 0.0f);
        // The event's point is the mean of the contact points: (1, 0) and (3, 0) give (2, 0).
        for (int i = 0; i < n; ++i) p += wm.points[i];
        if (n > 0) p *= 1.0f / float(n);
        ev.point = FromB2(p);
        ev.normal = FromB2(wm.normal);
        // Measured before the solver answers this contact, so it is the speed of the impact and
        // not of the rebound.
        ev.relativeVelocity = FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                                     fb->GetBody()->GetLinearVelocityFromWorldPoint(p));
    }
    events_.push_back(std::move(ev));
}

}  // namespace engine::physics_detail
