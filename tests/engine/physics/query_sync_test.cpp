// Queries carry poses set by code into the bodies before they look, but a pass over every body is
// made only when some transform has changed since the last one: many casts in one physics step
// share one pass, and a change made between two casts is still seen by the second.
#include <gtest/gtest.h>

#include <vector>

#include "physics_scene.h"

using namespace physics_test;
using engine::RaycastHit2D;

namespace {

engine::PhysicsSettings Weightless() {
    engine::PhysicsSettings s;
    s.Gravity = {0.0f, 0.0f};
    return s;
}

bool CastFinds(engine::Physics& physics, Vec2 at, const Object& wanted) {
    for (const RaycastHit2D& hit : physics.BoxCastAll(at, {1.0f, 1.0f}, 0.0f, {0.0f, 1.0f}, 0.01f))
        if (hit.GetObject() == &wanted) return true;
    return false;
}

// A cell under a pool at (10, 0), standing at (0, 5) in the world, and an empty holder at (-4, 2).
struct PoolScene {
    Scene s{Weightless()};
    Object& pool = s.e.CreateObject("Pool");
    Object& holder = s.e.CreateObject("Holder");
    Object& cell = [this]() -> Object& {
        pool.SetPosition({10.0f, 0.0f});
        holder.SetPosition({-4.0f, 2.0f});
        return s.Ball("Cell", {0.0f, 5.0f}, 0.3f, &pool);
    }();
};

struct ChangeCase {
    const char* name;
    void (*change)(PoolScene&);
    Vec2 nowAt;  // where the cell stands in the world afterwards
};

class ChangeBetweenCasts : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeBetweenCasts, IsSeenByTheNextCast) {
    const ChangeCase& c = GetParam();
    PoolScene p;
    ASSERT_TRUE(CastFinds(p.s.physics, {0.0f, 5.0f}, p.cell));
    ASSERT_TRUE(CastFinds(p.s.physics, {0.0f, 5.0f}, p.cell));  // a second cast with nothing moved
    c.change(p);
    ASSERT_NEAR(p.cell.Position().x, c.nowAt.x, 1e-4f);
    ASSERT_NEAR(p.cell.Position().y, c.nowAt.y, 1e-4f);
    EXPECT_FALSE(CastFinds(p.s.physics, {0.0f, 5.0f}, p.cell));
    EXPECT_TRUE(CastFinds(p.s.physics, c.nowAt, p.cell));
    EXPECT_EQ(p.s.physics.OverlapPoint(c.nowAt), p.cell.GetComponent<engine::Collider2D>());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeBetweenCasts,
    testing::Values(
        ChangeCase{"CellPlacedInTheWorld", [](PoolScene& p) { p.cell.SetPosition({3.0f, 5.0f}); }, {3.0f, 5.0f}},
        ChangeCase{"CellPlacedUnderItsPool", [](PoolScene& p) { p.cell.SetLocalPosition({-7.0f, 5.0f}); },
                   {3.0f, 5.0f}},
        ChangeCase{"PoolMoved", [](PoolScene& p) { p.pool.SetPosition({13.0f, 0.0f}); }, {3.0f, 5.0f}},
        // Local (-10, 5) turned a quarter to the left about the pool: (-5, -10).
        ChangeCase{"PoolTurned", [](PoolScene& p) { p.pool.SetRotation(90.0f); }, {5.0f, -10.0f}},
        ChangeCase{"PoolScaled", [](PoolScene& p) { p.pool.SetLocalScale({0.5f, 0.5f}); }, {5.0f, 2.5f}},
        // Keeping its local place (-10, 5) under the holder.
        ChangeCase{"CellMovedToAnotherParent", [](PoolScene& p) { p.cell.SetParent(&p.holder, false); },
                   {-14.0f, 7.0f}},
        ChangeCase{"PoolPutUnderAnotherParent", [](PoolScene& p) { p.pool.SetParent(&p.holder, false); },
                   {-4.0f, 7.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuerySync, QueriesWithNothingMovedShareOnePass) {
    PoolScene p;
    engine::Physics& physics = p.s.physics;
    CastFinds(physics, {0.0f, 5.0f}, p.cell);
    const long first = physics.TransformSyncs();
    for (int i = 0; i < 4; ++i) CastFinds(physics, {0.0f, 5.0f}, p.cell);
    physics.Raycast({0.0f, 5.0f}, {0.0f, 0.0f});
    physics.OverlapCircleAll({0.0f, 5.0f}, 1.0f);
    EXPECT_EQ(physics.TransformSyncs(), first);
    // An object with no body counts as a change too: it could have been a parent.
    p.holder.SetPosition({-4.0f, 3.0f});
    CastFinds(physics, {0.0f, 5.0f}, p.cell);
    CastFinds(physics, {0.0f, 5.0f}, p.cell);
    EXPECT_EQ(physics.TransformSyncs(), first + 1);
}

// Casts from the FixedUpdate of several components, as the board's spawners make them, with a
// component among them that moves a crate back and forth each step.
struct Caster : engine::Component {
    Vec2 at;
    const Object* crate = nullptr;
    std::vector<bool> seen;
    void FixedUpdate() override { seen.push_back(CastFinds(*engine::PhysicsOf(GetEngine()), at, *crate)); }
};

struct CrateMover : engine::Component {
    Object* crate = nullptr;
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        crate->SetPosition(steps % 2 == 1 ? Vec2{3.0f, 5.0f} : Vec2{0.0f, 5.0f});
    }
};

TEST(QuerySync, EveryCastOfAStepSharesOnePassYetSeesAMoveMadeBetweenCasts) {
    Scene s(Weightless());
    Object& crate = s.Box("Crate", {0.0f, 5.0f}, {0.5f, 0.5f});
    s.Box("Wall", {-6.0f, 0.0f}, {1.0f, 10.0f});
    s.Ball("Cell", {6.0f, 0.0f}, 0.3f);
    auto caster = [&](const char* name) -> Caster& {
        auto& c = s.e.CreateObject(name).AddComponent<Caster>();
        c.at = {0.0f, 5.0f};
        c.crate = &crate;
        return c;
    };
    Caster& before = caster("Before");
    s.e.CreateObject("Mover").AddComponent<CrateMover>().crate = &crate;
    Caster& after = caster("After");
    std::vector<Caster*> more;
    for (int i = 0; i < 4; ++i) more.push_back(&caster("More"));

    s.Frames(1);  // the first step carries in the poses the scene was built with
    constexpr int kSteps = 10;
    for (int i = 0; i < kSteps; ++i) {
        const long syncs = s.physics.TransformSyncs();
        const long steps = s.physics.StepCount();
        s.Frames(1);
        ASSERT_EQ(s.physics.StepCount(), steps + 1);
        EXPECT_EQ(s.physics.TransformSyncs() - syncs, 1) << "step " << i;
    }
    // Step k moves the crate away when k is odd and back when it is even: the casts before the
    // move see where it stood, the ones after see where it went.
    ASSERT_EQ(before.seen.size(), size_t(kSteps + 1));
    ASSERT_EQ(after.seen.size(), size_t(kSteps + 1));
    for (int k = 1; k <= kSteps + 1; ++k) {
        EXPECT_EQ(before.seen[size_t(k - 1)], k % 2 == 1) << "step " << k;
        EXPECT_EQ(after.seen[size_t(k - 1)], k % 2 == 0) << "step " << k;
        for (const Caster* c : more) EXPECT_EQ(c->seen[size_t(k - 1)], k % 2 == 0) << "step " << k;
    }
}

TEST(QuerySync, BodiesMovedByTheStepAreFoundWhereTheyWent) {
    Scene s;
    s.Floor();
    Object& ball = s.Ball("Ball", {0.0f, 3.0f}, 0.5f);
    // Falling: each step writes the new pose back to the object, and a query after it must find
    // the body there.
    for (int i = 0; i < 30; ++i) {
        s.Frames(1);
        const Vec2 at = ball.Position() + Vec2{0.0f, 0.45f};
        EXPECT_EQ(s.physics.OverlapPoint(at), ball.GetComponent<engine::Collider2D>()) << "frame " << i;
    }
}

}  // namespace
