// The sweeps of all projectiles in a frame read the monsters' world positions; a monster moved
// between two sweeps of the same frame (here by the first projectile's hit) is met where it now
// stands by the second, however it was moved: by itself or through any of its parents.
#include <gtest/gtest.h>

#include "game/combat/bullet_attack_basic.h"
#include "game/combat/bullet_move_direction.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::kExactDt;
using bullet_test::World;
using engine::Object;
using engine::Vec2;
using game::BulletBase;
using game::Monster;

// Two basic projectiles flying up one unit in the frame, the first along x = 0 onto a monster at
// (0, 1), the second along x = 3. A second monster stands under a pack of monsters, itself under
// a battle root; a holder stands aside.
struct SweepScene {
    World w;
    Object& battle = w.e.CreateObject("BattleRoot");
    Object& pack = w.e.CreateObject("Pack", &battle);
    Object& holder = w.e.CreateObject("Holder");
    Monster& struck = w.AddMonster({0.0f, 1.0f}, 100, 0.1f);
    Monster& other = w.AddMonster({0.0f, 0.0f}, 100, 0.1f);

    BulletBase& Shot(Vec2 at) {
        BulletBase& b = w.MakeBullet(
            at,
            [](Object& o) {
                o.AddComponent<game::BulletMoveDirection>();
                o.AddComponentWith<game::BulletAttackBasic>([](game::BulletAttackBasic& a) { a.MaxCount = 0; });
            },
            16.0f, 0.1f);
        b.DespawnDelay = 5.0f;
        return b;
    }
};

struct MoveCase {
    const char* name;
    Vec2 battleAt, packAt;
    Vec2 otherAt;  // in the world, before the first hit
    void (*move)(SweepScene&);
    bool secondHits;
};

class MovedBetweenSweeps : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MovedBetweenSweeps, IsMetWhereItNowStands) {
    const MoveCase& c = GetParam();
    SweepScene s;
    s.battle.SetPosition(c.battleAt);
    s.pack.SetPosition(c.packAt);
    s.holder.SetPosition({2.0f, 0.5f});
    s.other.GetObject().SetParent(&s.pack);
    s.other.GetObject().SetPosition(c.otherAt);

    BulletBase& first = s.Shot({0.0f, 0.0f});
    BulletBase& second = s.Shot({3.0f, 0.0f});
    const int token = first.onHit.Subscribe([&s, &c] { c.move(s); });
    first.Init(Vec2{0.0f, 1.0f});
    second.Init(Vec2{0.0f, 1.0f});
    // A frame with no projectile meeting anything: every position has been read once.
    s.w.Frame(0.0f);
    ASSERT_EQ(s.struck.CurHp, 100);
    ASSERT_EQ(s.other.CurHp, 100);

    s.w.Frame(kExactDt);
    first.onHit.Unsubscribe(token);
    EXPECT_EQ(s.struck.CurHp, 90);
    EXPECT_EQ(s.other.CurHp, c.secondHits ? 90 : 100);
    EXPECT_EQ(second.AttackedMonsters.Contains(s.other), c.secondHits);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MovedBetweenSweeps,
    ::testing::Values(
        MoveCase{"MonsterPlacedOnThePath", {0, 0}, {4, 1}, {5, 1},
                 [](SweepScene& s) { s.other.GetObject().SetPosition({3.0f, 0.5f}); }, true},
        MoveCase{"MonsterPlacedOffThePath", {0, 0}, {4, 1}, {3, 0.5f},
                 [](SweepScene& s) { s.other.GetObject().SetPosition({5.0f, 1.0f}); }, false},
        MoveCase{"MonsterMovedWithinItsPack", {0, 0}, {4, 1}, {5, 1},
                 [](SweepScene& s) { s.other.GetObject().SetLocalPosition({-1.0f, -0.5f}); }, true},
        MoveCase{"PackMoved", {0, 0}, {4, 1}, {5, 1}, [](SweepScene& s) { s.pack.SetPosition({2.0f, 0.5f}); }, true},
        // Local (1, 0) under the pack at (4, 1), half a turn about it: (3, 1).
        MoveCase{"PackTurned", {0, 0}, {4, 1}, {5, 1}, [](SweepScene& s) { s.pack.SetRotation(180.0f); }, true},
        MoveCase{"PackMirrored", {0, 0}, {4, 1}, {5, 1},
                 [](SweepScene& s) { s.pack.SetLocalScale({-1.0f, 1.0f}); }, true},
        MoveCase{"BattleRootMoved", {1, 0}, {4, 1}, {5, 1},
                 [](SweepScene& s) { s.battle.SetPosition({-1.0f, -0.5f}); }, true},
        // Keeping its local place (1, 0), now under the holder at (2, 0.5).
        MoveCase{"MonsterMovedToAnotherParent", {0, 0}, {4, 1}, {5, 1},
                 [](SweepScene& s) { s.other.GetObject().SetParent(&s.holder, false); }, true},
        // The pack keeps its local place (0, 0.5), now under the holder: at (2, 1).
        MoveCase{"PackMovedToAnotherParent", {0, 0}, {0, 0.5f}, {1, 0},
                 [](SweepScene& s) { s.pack.SetParent(&s.holder, false); }, true},
        MoveCase{"MonsterTakenOutOfItsPack", {0, 0}, {4, 1}, {5, 1},
                 [](SweepScene& s) {
                     s.other.GetObject().SetParent(nullptr, false);
                     s.other.GetObject().SetLocalPosition({3.0f, 0.2f});
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A monster deep under many parents, its topmost one moved.
TEST(SweepPositions, FollowAMoveOfAFarAncestor) {
    SweepScene s;
    Object* parent = nullptr;
    Object* top = nullptr;
    for (int i = 0; i < 9; ++i) {
        Object& o = s.w.e.CreateObject("Level", parent);
        if (!top) top = &o;
        parent = &o;
    }
    s.other.GetObject().SetParent(parent);
    s.other.GetObject().SetPosition({5.0f, 1.0f});
    BulletBase& first = s.Shot({0.0f, 0.0f});
    BulletBase& second = s.Shot({3.0f, 0.0f});
    const int token = first.onHit.Subscribe([top] { top->SetPosition({-2.0f, -0.5f}); });
    first.Init(Vec2{0.0f, 1.0f});
    second.Init(Vec2{0.0f, 1.0f});
    s.w.Frame(0.0f);
    s.w.Frame(kExactDt);
    first.onHit.Unsubscribe(token);
    EXPECT_EQ(s.struck.CurHp, 90);
    EXPECT_EQ(s.other.CurHp, 90);
}

}  // namespace
