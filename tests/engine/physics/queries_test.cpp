#include <gtest/gtest.h>

#include <algorithm>

#include "physics_scene.h"

using namespace physics_test;
using engine::Collider2D;
using engine::RaycastHit2D;

namespace {

// The refill check of a spawner: a 1 x 1 box swept up by 0.01 from the spawn point, looking for
// any object whose name contains "Cell".
bool CellUnder(engine::Physics& physics, Vec2 spawnPoint) {
    auto hits = physics.BoxCastAll(spawnPoint, {1.0f, 1.0f}, 0.0f, {0.0f, 1.0f}, 0.01f);
    return std::any_of(hits.begin(), hits.end(), [](const RaycastHit2D& h) {
        return h.GetObject() && h.GetObject()->Name().find("Cell") != std::string::npos;
    });
}

// The same question put as the spawner puts it: any such collider, the first one ending the cast.
bool CellUnderAny(engine::Physics& physics, Vec2 spawnPoint) {
    return physics.BoxCastAny(spawnPoint, {1.0f, 1.0f}, 0.0f, {0.0f, 1.0f}, 0.01f, [](const Collider2D& c) {
        return c.GetObject().Name().find("Cell") != std::string::npos;
    });
}

struct BoxCastCase {
    const char* what;
    const char* name;
    Vec2 position;
    bool found;
};

class SpawnBoxCast : public testing::TestWithParam<BoxCastCase> {};

TEST_P(SpawnBoxCast, FindsOnlyCellsInsideTheBox) {
    const BoxCastCase& c = GetParam();
    Scene s;
    s.Ball(c.name, c.position, 0.3f);
    EXPECT_EQ(CellUnder(s.physics, {0.0f, 5.0f}), c.found) << c.what;
    EXPECT_EQ(CellUnderAny(s.physics, {0.0f, 5.0f}), c.found) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnBoxCast,
    testing::Values(BoxCastCase{"cell at the spawn point", "CellBlue(Clone)", {0.0f, 5.0f}, true},
                    BoxCastCase{"cell overlapping the box edge", "CellRed(Clone)", {0.7f, 5.0f}, true},
                    BoxCastCase{"cell reached only by the sweep", "CellRed(Clone)", {0.0f, 5.805f}, true},
                    BoxCastCase{"cell just past the sweep", "CellRed(Clone)", {0.0f, 5.83f}, false},
                    BoxCastCase{"cell below the box", "CellRed(Clone)", {0.0f, 4.1f}, false},
                    BoxCastCase{"name is case-sensitive", "cellRed", {0.0f, 5.0f}, false},
                    BoxCastCase{"a wall in the box is no cell", "Wall", {0.0f, 5.0f}, false}));

TEST(BoxCast, SeesCellsAmongOtherHitsAndFollowsAParentsTransform) {
    Scene s;
    Object& pool = s.e.CreateObject("Pool");
    pool.SetPosition({10.0f, 0.0f});
    s.Box("Wall", {0.0f, 5.0f}, {0.2f, 3.0f});
    EXPECT_FALSE(CellUnder(s.physics, {0.0f, 5.0f}));
    EXPECT_FALSE(CellUnderAny(s.physics, {0.0f, 5.0f}));
    // A cell placed under a pool: local (-10, 5) is world (0, 5).
    s.Ball("Cell(Clone)", {0.0f, 5.0f}, 0.3f, &pool);
    EXPECT_TRUE(CellUnder(s.physics, {0.0f, 5.0f}));
    EXPECT_TRUE(CellUnderAny(s.physics, {0.0f, 5.0f}));
    EXPECT_EQ(s.physics.BoxCastAll({0.0f, 5.0f}, {1, 1}, 0, {0, 1}, 0.01f).size(), 2u);
    // Moving the pool moves its cell with it, at once for queries.
    pool.SetPosition({13.0f, 0.0f});
    EXPECT_FALSE(CellUnder(s.physics, {0.0f, 5.0f}));
    EXPECT_FALSE(CellUnderAny(s.physics, {0.0f, 5.0f}));
    EXPECT_TRUE(CellUnder(s.physics, {3.0f, 5.0f}));
    EXPECT_TRUE(CellUnderAny(s.physics, {3.0f, 5.0f}));
    // Only what the acceptor takes is tested, and the answer comes from the first one that touches.
    int asked = 0;
    EXPECT_TRUE(s.physics.BoxCastAny({3.0f, 5.0f}, {1, 1}, 0, {0, 1}, 0.01f, [&](const Collider2D&) {
        ++asked;
        return true;
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(s.physics.BoxCastAny({3.0f, 5.0f}, {1, 1}, 0, {0, 1}, 0.01f, [](const Collider2D&) { return false; }));
}

TEST(BoxCast, ReportsDistanceAndSurfaceNormalNearestFirst) {
    Scene s;
    s.Floor();                                   // top at y = 0
    s.Box("Shelf", {0.0f, 2.0f}, {2.0f, 0.2f});  // bottom at y = 1.9
    // A 1 x 1 box centred at y = 1 swept down by 3: it already overlaps neither, and meets the
    // floor after 0.5. Upward it meets the shelf after 0.4.
    auto down = s.physics.BoxCastAll({0.0f, 1.0f}, {1, 1}, 0, {0, -1}, 3.0f);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].GetObject()->Name(), "Floor");
    EXPECT_NEAR(down[0].Distance, 0.5f, 0.02f);
    EXPECT_NEAR(down[0].Normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(down[0].Normal.y, 1.0f, 1e-4f);
    auto up = s.physics.BoxCastAll({0.0f, 1.0f}, {1, 1}, 0, {0, 1}, 3.0f);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].GetObject()->Name(), "Shelf");
    EXPECT_NEAR(up[0].Distance, 0.4f, 0.02f);
    EXPECT_NEAR(up[0].Normal.y, -1.0f, 1e-4f);
    // A tall box swept down meets the shelf at once (overlap) and the floor later.
    auto both = s.physics.BoxCastAll({0.0f, 2.0f}, {1, 1}, 0, {0, -1}, 3.0f);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].GetObject()->Name(), "Shelf");
    EXPECT_EQ(both[0].Distance, 0.0f);
    EXPECT_EQ(both[1].GetObject()->Name(), "Floor");
    EXPECT_NEAR(both[1].Distance, 1.5f, 0.02f);
    EXPECT_NEAR(both[1].Fraction, 0.5f, 0.01f);
}

TEST(BoxCast, RotationTurnsTheBox) {
    Scene s;
    // 0.65 right of the centre: outside a 1 x 1 box, inside its corner once turned by 45 degrees.
    s.Ball("CellA", {0.65f, 0.0f}, 0.05f);
    EXPECT_TRUE(s.physics.BoxCastAll({0, 0}, {1, 1}, 0.0f, {0, 1}, 0.0f).empty());
    EXPECT_EQ(s.physics.BoxCastAll({0, 0}, {1, 1}, 45.0f, {0, 1}, 0.0f).size(), 1u);
}

// A cast meeting a few colliders and one meeting many: nearest first, the ones it starts in (all at
// distance 0) in one order whichever way it is asked for, and a list handed in is emptied first.
TEST(BoxCast, OrdersManyHitsNearestFirstIntoAReusedList) {
    for (int rows : {3, 12}) {
        Scene s;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < 3; ++col)
                s.Box("Box", {float(col) * 0.4f - 0.4f, float(row) * 0.5f}, {0.3f, 0.3f});
        const auto made = s.physics.BoxCastAll({0.0f, 0.0f}, {1.5f, 0.6f}, 0.0f, {0, 1}, 10.0f);
        ASSERT_EQ(made.size(), size_t(rows * 3)) << rows;
        for (size_t i = 1; i < made.size(); ++i) EXPECT_LE(made[i - 1].Distance, made[i].Distance) << rows;
        EXPECT_EQ(made[0].Distance, 0.0f);
        EXPECT_GT(made.back().Distance, float(rows - 2) * 0.5f);

        std::vector<RaycastHit2D> kept(5);  // left over from an earlier cast
        s.physics.BoxCastAll({0.0f, 0.0f}, {1.5f, 0.6f}, 0.0f, {0, 1}, 10.0f, kept);
        ASSERT_EQ(kept.size(), made.size()) << rows;
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(kept[i].Collider.Get(), made[i].Collider.Get()) << rows << " #" << i;
            EXPECT_EQ(kept[i].Distance, made[i].Distance);
        }
        s.physics.BoxCastAll({0.0f, 50.0f}, {1.0f, 1.0f}, 0.0f, {0, 1}, 0.01f, kept);
        EXPECT_TRUE(kept.empty());
    }
}

// --- the point pick: a ray with no direction answers the collider under the point ---

TEST(PointPick, ZeroDirectionRayAnswersTheColliderContainingThePoint) {
    Scene s;
    s.Ball("CellBlue", {0.0f, 0.0f}, 0.5f);
    Object& turned = s.Box("CellBomb", {3.0f, 0.0f}, {1.0f, 1.0f});
    turned.SetRotation(45.0f);

    struct Pick {
        Vec2 at;
        const char* expected;  // nullptr: nothing
    };
    const Pick picks[] = {
        {{0.0f, 0.0f}, "CellBlue"},  {{0.0f, 0.45f}, "CellBlue"},
        {{0.4f, 0.4f}, nullptr},      // outside the circle
        {{3.0f, 0.68f}, "CellBomb"},  // the turned corner
        {{3.45f, 0.45f}, nullptr},    // unturned corner
        {{10.0f, 10.0f}, nullptr},
    };
    for (const Pick& p : picks) {
        RaycastHit2D hit = s.physics.Raycast(p.at, {0.0f, 0.0f}, 15.0f);
        Collider2D* overlap = s.physics.OverlapPoint(p.at);
        if (!p.expected) {
            EXPECT_FALSE(hit) << p.at.x << "," << p.at.y;
            EXPECT_EQ(overlap, nullptr);
            continue;
        }
        ASSERT_TRUE(hit) << p.at.x << "," << p.at.y;
        EXPECT_EQ(hit.GetObject()->Name(), p.expected);
        EXPECT_EQ(hit.Distance, 0.0f);
        EXPECT_EQ(hit.Collider.Get(), overlap);
    }
}

TEST(PointPick, FollowsObjectsMovedOrScaledByCodeBeforeAnyStep) {
    Scene s;
    Object& cell = s.Ball("Cell", {0.0f, 0.0f}, 0.5f);
    cell.SetPosition({5.0f, 5.0f});
    EXPECT_EQ(s.physics.OverlapPoint({0.0f, 0.0f}), nullptr);
    ASSERT_NE(s.physics.OverlapPoint({5.0f, 5.0f}), nullptr);
    // Scale applies to the collider: radius 0.5 at scale 2 reaches 0.9 from the centre.
    EXPECT_EQ(s.physics.OverlapPoint({5.9f, 5.0f}), nullptr);
    cell.SetLocalScale({2.0f, 2.0f});
    EXPECT_NE(s.physics.OverlapPoint({5.9f, 5.0f}), nullptr);
    cell.SetLocalScale({1.0f, 1.0f});
    EXPECT_EQ(s.physics.OverlapPoint({5.9f, 5.0f}), nullptr);
}

TEST(PointPick, BoxScaleAndOffsetApply) {
    Scene s;
    Object& o = s.Box("Plank", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* box = o.GetComponent<engine::BoxCollider2D>();
    box->SetOffset({1.0f, 0.0f});
    EXPECT_EQ(s.physics.OverlapPoint({0.0f, 0.0f}), nullptr);
    EXPECT_NE(s.physics.OverlapPoint({1.4f, 0.0f}), nullptr);
    o.SetLocalScale({2.0f, 1.0f});  // the offset scales too: the box now spans x 1..3
    EXPECT_EQ(s.physics.OverlapPoint({0.9f, 0.0f}), nullptr);
    EXPECT_NE(s.physics.OverlapPoint({2.9f, 0.0f}), nullptr);
}

// --- rays ---

TEST(Raycast, ReportsEveryColliderNearestFirstWithNormals) {
    Scene s;
    s.Box("Far", {6.0f, 0.0f}, {1.0f, 4.0f});
    s.Box("Near", {3.0f, 0.0f}, {1.0f, 4.0f});
    s.Ball("Start", {0.0f, 0.0f}, 0.5f);
    auto hits = s.physics.RaycastAll({0.0f, 0.0f}, {2.0f, 0.0f}, 10.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].GetObject()->Name(), "Start");  // the ray begins inside it
    EXPECT_EQ(hits[0].Distance, 0.0f);
    EXPECT_EQ(hits[1].GetObject()->Name(), "Near");
    EXPECT_NEAR(hits[1].Distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[1].Point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[1].Normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hits[1].Fraction, 0.25f, 1e-4f);
    EXPECT_EQ(hits[2].GetObject()->Name(), "Far");
    EXPECT_NEAR(hits[2].Distance, 5.5f, 1e-4f);

    EXPECT_EQ(s.physics.Raycast({0.6f, 0.0f}, {1.0f, 0.0f}).GetObject()->Name(), "Near");
    EXPECT_EQ(s.physics.RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 2.4f).size(), 1u);  // stops short of Near
    EXPECT_FALSE(s.physics.Raycast({0.0f, 3.0f}, {1.0f, 0.0f}));                   // passes above them
}

TEST(Queries, LayerMaskAndTriggerChoice) {
    Scene s;
    Object& a = s.Box("A", {0.0f, 0.0f}, {1.0f, 1.0f});
    Object& b = s.Box("B", {0.0f, 0.0f}, {1.0f, 1.0f});
    a.GetComponent<Collider2D>()->SetCategory(1u << 3);
    b.GetComponent<Collider2D>()->SetTrigger(true);
    EXPECT_EQ(s.physics.OverlapPointAll({0, 0}).size(), 2u);
    auto only = s.physics.OverlapPointAll({0, 0}, 1u << 3);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(&only[0]->GetObject(), &a);
    s.physics.SetQueriesHitTriggers(false);
    auto solid = s.physics.BoxCastAll({0, 0}, {1, 1}, 0, {1, 0}, 1.0f);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0].GetObject(), &a);
}

TEST(Queries, OverlapCircleFindsCollidersWithinItsReach) {
    Scene s;
    s.Ball("In", {1.5f, 0.0f}, 0.6f);          // its edge at 0.9: in reach
    s.Ball("Out", {-1.7f, 0.0f}, 0.6f);        // edge at -1.1: out of reach
    s.Box("Box", {0.0f, 1.4f}, {1.0f, 1.0f});  // bottom at 0.9: in reach
    auto found = s.physics.OverlapCircleAll({0.0f, 0.0f}, 1.0f);
    std::vector<std::string> names;
    for (Collider2D* c : found) names.push_back(c->GetObject().Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Box", "In"}));
}

TEST(Queries, StoredHitReadsEmptyOnceItsObjectIsDestroyed) {
    Scene s;
    Object& cell = s.Ball("Cell", {0.0f, 0.0f});
    RaycastHit2D hit = s.physics.Raycast({0.0f, 0.0f}, {0.0f, 0.0f});
    ASSERT_TRUE(hit);
    s.e.Destroy(&cell);
    s.Frames(1);
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.GetObject(), nullptr);
    EXPECT_FALSE(s.physics.Raycast({0.0f, 0.0f}, {0.0f, 0.0f}));
}

}  // namespace
