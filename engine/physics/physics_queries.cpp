// Ray casts, box casts and overlap tests against the world as it stands (after carrying in any
// poses set by code).
#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

using physics_detail::FromB2;
using physics_detail::PhysicsWorld;
using physics_detail::ToB2;

// A query of unlimited length still needs an end: far beyond any board.
constexpr float kLongestQuery = 1.0e4f;

float QueryLength(float distance) {
    if (!(distance > 0.0f)) return 0.0f;
    return std::min(distance, kLongestQuery);
}

class Candidates : public b2QueryCallback {
  public:
    explicit Candidates(std::vector<b2Fixture*>& into) : found(into) {}
    std::vector<b2Fixture*>& found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// The fixtures whose boxes touch box, in the world's own list kept for this: valid until the next
// query, so the casts that every spawner makes each step allocate nothing once it has grown.
const std::vector<b2Fixture*>& FixturesNear(PhysicsWorld& world, const b2AABB& box) {
    std::vector<b2Fixture*>& found = world.QueryScratch();
    found.clear();
    Candidates c(found);
    world.World().QueryAABB(&c, box);
    return found;
}

b2AABB AroundPoint(b2Vec2 p) {
    const b2Vec2 e(b2_linearSlop, b2_linearSlop);
    return {p - e, p + e};
}

class RayHits : public b2RayCastCallback {
  public:
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        hits.push_back({f, point, normal, fraction});
        return 1.0f;  // go on along the whole ray: every hit is wanted
    }
};

// Rounded shapes (circles) keep their radius outside the core that the distance routine measures.
float RoundRadius(const b2Fixture* f) {
    return f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.0f;
}

struct CoreDistance {
    float distance;
    b2Vec2 onFixture, onShape;
};

CoreDistance Distance(const b2Fixture* f, const b2Shape& shape, const b2Transform& xf) {
    b2DistanceInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(&shape, 0);
    in.transformA = f->GetBody()->GetTransform();
    in.transformB = xf;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return {out.distance, out.pointA, out.pointB};
}

RaycastHit2D MakeHit(const b2Fixture* f, b2Vec2 point, b2Vec2 normal, float distance, float length) {
    RaycastHit2D h;
    h.Collider = WeakOf(PhysicsWorld::ColliderOf(f));
    h.Point = FromB2(point);
    h.Normal = FromB2(normal);
    h.Distance = distance;
    h.Fraction = length > 0.0f ? distance / length : 0.0f;
    return h;
}

// Nearest first, equal distances in the order found. A query meets a handful of colliders, which
// an insertion sort orders in place; std::stable_sort would take a buffer from the heap each time.
// Both are stable, so the order is the same.
void SortByDistance(std::vector<RaycastHit2D>& hits) {
    constexpr size_t kInPlace = 32;
    const auto nearer = [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.Distance < b.Distance; };
    if (hits.size() > kInPlace) {
        std::stable_sort(hits.begin(), hits.end(), nearer);
        return;
    }
    for (size_t i = 1; i < hits.size(); ++i) {
        if (!nearer(hits[i], hits[i - 1])) continue;
        RaycastHit2D moving = std::move(hits[i]);
        size_t j = i;
        for (; j > 0 && nearer(moving, hits[j - 1]); --j) hits[j] = std::move(hits[j - 1]);
        hits[j] = std::move(moving);
    }
}

bool Accepts(const PhysicsSettings& s, const b2Fixture* f, uint32_t layerMask) {
    if (f->IsSensor() && !s.QueriesHitTriggers) return false;
    return (PhysicsWorld::ColliderOf(f)->Category() & layerMask) != 0;
}

std::vector<b2Fixture*> FixturesContaining(PhysicsWorld& world, const PhysicsSettings& s, b2Vec2 p,
                                           uint32_t mask) {
    std::vector<b2Fixture*> out;
    for (b2Fixture* f : FixturesNear(world, AroundPoint(p)))
        if (Accepts(s, f, mask) && f->TestPoint(p)) out.push_back(f);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- rays

std::vector<RaycastHit2D> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                              uint32_t layerMask) {
    SyncTransforms();
    PhysicsWorld& world = Impl();
    const b2Vec2 p1 = ToB2(origin);
    const Vec2 dir = direction.Normalized();
    const float length = QueryLength(distance);
    std::vector<RaycastHit2D> hits;

    const bool pointOnly = dir == Vec2{} || length == 0.0f;
    std::vector<b2Fixture*> inside;
    if (pointOnly || settings_.QueriesStartInColliders)
        inside = FixturesContaining(world, settings_, p1, layerMask);
    const b2Vec2 insideNormal = pointOnly ? b2Vec2(0.0f, 0.0f) : -ToB2(dir);
    for (b2Fixture* f : inside) hits.push_back(MakeHit(f, p1, insideNormal, 0.0f, length));
    if (pointOnly) return hits;

    RayHits ray;
    world.World().RayCast(&ray, p1, p1 + length * ToB2(dir));
    for (const auto& h : ray.hits) {
        if (!Accepts(settings_, h.fixture, layerMask)) continue;
        if (std::find(inside.begin(), inside.end(), h.fixture) != inside.end()) continue;
        hits.push_back(MakeHit(h.fixture, h.point, h.normal, h.fraction * length, length));
    }
    SortByDistance(hits);
    return hits;
}

RaycastHit2D Physics::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

// ---------------------------------------------------------------- box casts

std::vector<RaycastHit2D> Physics::BoxCastAll(Vec2 center, Vec2 size, float angle, Vec2 direction,
                                              float distance, uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    BoxCastAll(center, size, angle, direction, distance, hits, layerMask);
    return hits;
}

namespace {

// The sweep of a box, fixture by fixture: onHit(fixture, point, normal, distance) hears each one
// the box touches (in the order the world lists them) and returns false to end the sweep there;
// consider(fixture) says beforehand whether a fixture is worth the shape tests at all.
template <class Consider, class OnHit>
void SweepQueryBox(PhysicsWorld& world, const PhysicsSettings& settings, Vec2 center, Vec2 size, float angle,
              Vec2 direction, float distance, uint32_t layerMask, Consider&& consider, OnHit&& onHit) {
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    if (hx < 0.5f * b2_linearSlop || hy < 0.5f * b2_linearSlop) return;  // no box to sweep

    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    box.m_radius = 0.0f;  // the box as given, without Box2D's contact skin
    const b2Transform start(ToB2(center), b2Rot(angle * kDeg2Rad));
    const Vec2 dir = direction.Normalized();
    const float length = dir == Vec2{} ? 0.0f : QueryLength(distance);
    const b2Vec2 translation = length * ToB2(dir);

    b2AABB swept, end;
    box.ComputeAABB(&swept, start, 0);
    end = swept;
    end.lowerBound += translation;
    end.upperBound += translation;
    swept.Combine(end);

    for (b2Fixture* f : FixturesNear(world, swept)) {
        if (!Accepts(settings, f, layerMask) || !consider(f)) continue;
        CoreDistance d = Distance(f, box, start);
        if (d.distance <= RoundRadius(f)) {
            // Overlapping where the sweep begins. The witness on the box lies inside both shapes.
            if (!onHit(f, d.onShape, length > 0.0f ? -ToB2(dir) : b2Vec2(0, 0), 0.0f)) return;
            continue;
        }
        if (length == 0.0f) continue;
        b2ShapeCastInput in;
        in.proxyA.Set(f->GetShape(), 0);
        in.proxyB.Set(&box, 0);
        in.transformA = f->GetBody()->GetTransform();
        in.transformB = start;
        in.translationB = translation;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) continue;
        if (!onHit(f, out.point, out.normal, out.lambda * length)) return;
    }
}

}  // namespace

void Physics::BoxCastAll(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                         std::vector<RaycastHit2D>& hits, uint32_t layerMask) {
    SyncTransforms();
    hits.clear();
    const Vec2 dir = direction.Normalized();
    const float length = dir == Vec2{} ? 0.0f : QueryLength(distance);
    SweepQueryBox(
        Impl(), settings_, center, size, angle, direction, distance, layerMask, [](const b2Fixture*) { return true; },
        [&](const b2Fixture* f, b2Vec2 point, b2Vec2 normal, float at) {
            hits.push_back(MakeHit(f, point, normal, at, length));
            return true;
        });
    SortByDistance(hits);
}

bool Physics::BoxCastAny(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                         const std::function<bool(const Collider2D&)>& accept, uint32_t layerMask) {
    SyncTransforms();
    bool found = false;
    SweepQueryBox(
        Impl(), settings_, center, size, angle, direction, distance, layerMask,
        [&](const b2Fixture* f) { return accept(*PhysicsWorld::ColliderOf(f)); },
        [&](const b2Fixture*, b2Vec2, b2Vec2, float) {
            found = true;
            return false;
        });
    return found;
}

RaycastHit2D Physics::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                              uint32_t layerMask) {
    std::vector<RaycastHit2D> hits = BoxCastAll(center, size, angle, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

// ---------------------------------------------------------------- overlaps

std::vector<Collider2D*> Physics::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    SyncTransforms();
    std::vector<Collider2D*> out;
    for (b2Fixture* f : FixturesContaining(Impl(), settings_, ToB2(point), layerMask))
        out.push_back(PhysicsWorld::ColliderOf(f));
    return out;
}

Collider2D* Physics::OverlapPoint(Vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
    SyncTransforms();
    std::vector<Collider2D*> out;
    if (!(radius >= 0.0f)) return out;
    b2CircleShape circle;
    circle.m_p.SetZero();
    circle.m_radius = radius;
    const b2Transform xf(ToB2(center), b2Rot(0.0f));
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    for (b2Fixture* f : FixturesNear(Impl(), box)) {
        if (!Accepts(settings_, f, layerMask)) continue;
        if (Distance(f, circle, xf).distance <= RoundRadius(f) + radius)
            out.push_back(PhysicsWorld::ColliderOf(f));
    }
    return out;
}

}  // namespace engine
