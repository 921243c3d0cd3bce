/*
 * Holds the collider settings and turns them into geometry for the physics world. Enabling a
 * collider attaches it to the engine's physics module and disabling detaches it; in between, each
 * setter stores its value first and then notifies the world through one of three paths: material,
 * filter or shape. Without a world the setters only store. The BuildShape overrides work out the
 * scaled geometry from the stored values and leave the output untouched when they return false.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Twice the signed area of triangle o, a, b: positive when the path turns left at a, zero when the
// three are collinear. For (0,0), (1,0), (0,1) it gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of the points, counter-clockwise, with near-duplicates and collinear points
// dropped the way Box2D would. Returns the corner count (0 when the points span no area).
int ConvexHull(std::vector<Vec2> pts, std::array<Vec2, kMaxPolygonPoints + 1>& out, int& fullCount) {
    // The chain below needs points ordered by x, then y; the order also decides which point of a
    // close cluster is kept.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vec2> unique;
    for (Vec2 p : pts) {
        bool near = std::any_of(unique.begin(), unique.end(),
                                [&](Vec2 q) { return (p - q).SqrLength() < weld * weld; });
        if (!near) unique.push_back(p);
    }
    // Lets the caller tell the failures apart: above kMaxPolygonPoints means too many corners,
    // anything lower means no usable area.
    fullCount = 0;
    if (unique.size() < 3) return 0;
    // Andrew's monotone chain.
    std::vector<Vec2> hull(2 * unique.size());
    size_t k = 0;
    // Lower hull, left to right. A point that makes a right turn or lies on a straight line is
    // popped, so collinear points vanish.
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f) --k;
        hull[k++] = unique[i];
    }
    // Upper hull, right to left, starting at the second-last point because the last already ends
    // the lower hull. The bound k >= lower keeps this pass from popping the lower hull.
    for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f) --k;
        hull[k++] = unique[i];
    }
    // The second pass ends on the starting point again, so the last entry is a repeat.
    int n = int(k) - 1;
    fullCount = n;
    if (n < 3 || n > kMaxPolygonPoints) return 0;
    float area2 = 0.0f;
    // The shoelace sum gives twice the area: 2 for a unit square.
    for (int i = 0; i < n; ++i) area2 += Cross({}, hull[i], hull[(i + 1) % n]);
    if (area2 < b2_linearSlop * b2_linearSlop) return 0;
    std::copy(hull.begin(), hull.begin() + n, out.begin());
    return n;
}

Vec2 Scaled(Vec2 v, Vec2 scale) {
    return {v.x * scale.x, v.y * scale.y};
}

}  // namespace

// ---------------------------------------------------------------- Collider2D

void Collider2D::OnEnable() {
    Physics* physics = PhysicsOf(GetEngine());
    if (!physics) {
        log::ErrorF("physics",
                    "{} has no world to join: add engine::Physics to the engine before such objects",
                    DescribeComponent(*this));
        return;
    }
    physics->Impl().Attach(*physics, *this);
}

void Collider2D::OnDisable() {
    if (physics_) physics_->Impl().Detach(*this);
}

void Collider2D::SetFriction(float friction) {
    // A negative or NaN value becomes 0, since std::max returns its first argument unless the
    // second compares greater.
    friction_ = std::max(0.0f, friction);
    PropertiesChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = std::max(0.0f, bounciness);
    PropertiesChanged();
}

void Collider2D::SetDensity(float density) {
    density_ = std::max(0.0f, density);
    PropertiesChanged();
}

void Collider2D::SetTrigger(bool trigger) {
    trigger_ = trigger;
    PropertiesChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetCategory(uint32_t bits) {
    category_ = bits;
    FilterChanged();
}

void Collider2D::SetMask(uint32_t bits) {
    mask_ = bits;
    FilterChanged();
}

void Collider2D::PropertiesChanged() {
    if (physics_) physics_->Impl().ApplyMaterial(*this);
}

void Collider2D::FilterChanged() {
    if (physics_) physics_->Impl().ApplyFilter(*this);
}

void Collider2D::ShapeChanged() {
    if (physics_) physics_->Impl().Refit(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // Null both without a slot and with a slot that has no Rigidbody2D.
    return slot_ ? slot_->rigidbody : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 world) const {
    return fixture_ && fixture_->TestPoint(physics_detail::ToB2(world));
}

// ---------------------------------------------------------------- shapes

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

bool CircleCollider2D::BuildShape(Vec2 scale, ColliderShape& out) const {
    float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // Written as a negated test so that a NaN radius fails along with zero and negative ones.
    if (!(r > 0.0f)) return false;
    out.kind = ColliderShape::Kind::Circle;
    out.center = Scaled(Offset(), scale);
    out.radius = r;
    return true;
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

bool BoxCollider2D::BuildShape(Vec2 scale, ColliderShape& out) const {
    // A mirrored scale must not give negative extents: size (2, 1) at scale (-1, 3) gives half
    // sizes 1 and 1.5.
    float hx = std::fabs(size_.x * scale.x) * 0.5f, hy = std::fabs(size_.y * scale.y) * 0.5f;
    if (!(hx >= b2_linearSlop && hy >= b2_linearSlop)) return false;  // thinner than Box2D can hold
    out.kind = ColliderShape::Kind::Box;
    out.center = Scaled(Offset(), scale);
    out.halfSize = {hx, hy};
    return true;
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    std::array<Vec2, kMaxPolygonPoints + 1> hull;
    int corners = 0;
    // This hull only serves the error messages, measured before scaling. The points are stored
    // even when it fails, and BuildShape computes its own hull.
    if (ConvexHull(points, hull, corners) == 0) {
        if (corners > kMaxPolygonPoints)
            log::ErrorF("physics",
                        "{}: the polygon's hull has {} corners, at most {} are allowed; it has no shape",
                        DescribeComponent(*this), corners, kMaxPolygonPoints);
        else
            log::ErrorF("physics", "{}: the polygon's {} points span no area; it has no shape",
                        DescribeComponent(*this), points.size());
    }
    points_ = std::move(points);
    ShapeChanged();
}

bool PolygonCollider2D::BuildShape(Vec2 scale, ColliderShape& out) const {
    std::vector<Vec2> scaled;
    scaled.reserve(points_.size());
    // The offset is added before scaling, so it scales too: point (0.5, 0.5) with offset (1, 0) at
    // scale (2, 2) lands on (3, 1).
    for (Vec2 p : points_) scaled.push_back(Scaled(p + Offset(), scale));
    std::array<Vec2, kMaxPolygonPoints + 1> hull;
    int corners = 0;
    // Taking the hull after scaling keeps the corners counter-clockwise even when a negative scale
    // mirrors them.
    int n = ConvexHull(std::move(scaled), hull, corners);
    if (n == 0) return false;
    out.kind = ColliderShape::Kind::Polygon;
    out.count = n;
    std::copy(hull.begin(), hull.begin() + n, out.points.begin());
    return true;
}

}  // namespace engine
