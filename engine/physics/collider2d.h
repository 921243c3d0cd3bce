// Colliders: the shapes a scene object presents to the 2D physics world. A collider joins the body of
// the Rigidbody2D on its own object; an object with colliders and no Rigidbody2D gets a static body.
// Sizes are in the object's local units: the transform's world scale applies to them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Fixture;

namespace engine {

class Physics;
class Rigidbody2D;
namespace physics_detail {
struct BodySlot;
class PhysicsWorld;
}  // namespace physics_detail

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr int kMaxPolygonPoints = 8;

// The geometry a collider hands to the world: in its body's frame, already scaled.
struct ColliderShape {
    enum class Kind { Circle, Box, Polygon };
    Kind kind = Kind::Circle;
    Vec2 center{};  // circles and boxes
    float radius = 0.0f;
    Vec2 halfSize{};                               // boxes, unrotated
    std::array<Vec2, kMaxPolygonPoints> points{};  // polygons: a convex hull, counter-clockwise
    int count = 0;
};

class Collider2D : public Component {
  public:
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    // Restitution: 0 stops dead, 1 bounces back at full speed.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    // Mass per square unit; counts only for a body whose Rigidbody2D uses the automatic mass.
    float Density() const { return density_; }
    void SetDensity(float density);
    // A trigger reports overlaps and pushes nothing.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // Two colliders touch when each one's category bits meet the other's mask.
    uint32_t Category() const { return category_; }
    void SetCategory(uint32_t bits);
    uint32_t Mask() const { return mask_; }
    void SetMask(uint32_t bits);

    // The Rigidbody2D whose body carries this collider, or nullptr for a static collider.
    Rigidbody2D* AttachedRigidbody() const;
    // True while the collider is part of the world (enabled, on an active object, with a valid shape).
    bool InWorld() const { return fixture_ != nullptr; }
    // Whether the world point lies inside the collider as the world last saw it.
    bool OverlapPoint(Vec2 world) const;

    // Builds the shape for a transform of this world scale. Returns false when the collider has no
    // usable shape (a zero size, fewer than three distinct points, ...).
    virtual bool BuildShape(Vec2 scale, ColliderShape& out) const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when their size changes, so the world picks the new shape up.
    void ShapeChanged();

  private:
    friend class physics_detail::PhysicsWorld;
    void PropertiesChanged();
    void FilterChanged();

    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    float density_ = 1.0f;
    bool trigger_ = false;
    Vec2 offset_{};
    uint32_t category_ = 1;
    uint32_t mask_ = kAllLayers;

    Physics* physics_ = nullptr;
    physics_detail::BodySlot* slot_ = nullptr;
    b2Fixture* fixture_ = nullptr;
};

class CircleCollider2D : public Collider2D {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // Scaled by the larger of the two scale factors, so the circle stays round.
    bool BuildShape(Vec2 scale, ColliderShape& out) const override;

  private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    bool BuildShape(Vec2 scale, ColliderShape& out) const override;

  private:
    Vec2 size_{1.0f, 1.0f};
};

// A convex polygon of up to eight corners; the corners may come in any order (their hull is used).
class PolygonCollider2D : public Collider2D {
  public:
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    bool BuildShape(Vec2 scale, ColliderShape& out) const override;

  private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
