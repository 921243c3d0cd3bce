/*
 * Follows a chaining projectile that flies to its target, strikes it and picks another monster
 * until its count is spent. Chain builds the shot and RunChain logs whom it strikes, reading the
 * target inside the hit event while it is still set. A frame without a target also costs one
 * count, which is what ends a chain that has nobody left. The jumps depend on the world's seed, so
 * the tests either check rules that hold for any order or compare runs of one seed.
 */
#include <gtest/gtest.h>

#include "game/combat/bullet_attack_chain.h"
#include "game/combat/bullet_move_to_target.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::kExactDt;
using bullet_test::World;
using engine::Vec2;
using game::BulletAttackChain;
using game::BulletBase;
using game::CellColor;
using game::Monster;

BulletBase& Chain(World& w, int count, const std::string& reachVfx = "") {
    BulletBase& b = w.MakeBullet(
        {0, 0},
        [&](engine::Object& o) {
            o.AddComponent<game::BulletMoveToTarget>();
            o.AddComponentWith<BulletAttackChain>([&](BulletAttackChain& c) {
                c.TargetChainCount = count;
                c.targetReachVfx = reachVfx;
            });
        },
        16.0f, 0.1f);
    // The chain and attack buffs in these tests are stored under Yellow, so the colour has to
    // match for them to apply.
    b.CellColor = CellColor::Yellow;
    // Keeps the object alive past the despawn, so the tests can still read the projectile
    // afterwards.
    b.DespawnDelay = 5.0f;
    return b;
}

// The monsters struck, in order, as the projectile names its target at each hit.
std::vector<Monster*> RunChain(World& w, BulletBase& b, int frames) {
    std::vector<Monster*> struck;
    // The target is cleared or replaced once the strike is over, so reading it after the frame
    // would name the wrong monster or none.
    int token = b.onHit.Subscribe([&] { struck.push_back(b.Target()); });
    w.Frames(frames, kExactDt);
    // The callback holds a reference to the local list, so it must be gone before this function
    // returns.
    b.onHit.Unsubscribe(token);
    return struck;
}

// A count of 3 goes on one strike and two empty frames. Every count spent leaves a copy of the
// reach effect, strike or not, so there are three copies but one hit.
TEST(BulletAttackChain, WithNoMonsterLeftItSpendsOneCountAFrameAndEnds) {
    World w;
    w.MarkerTemplate("Reach");
    Monster& only = w.AddMonster({0, 1}, 10, 0.1f);
    BulletBase& b = Chain(w, 3, "Reach");
    bullet_test::EventCounts events(b);
    b.Init(&only);
    w.Frame(kExactDt);  // one unit away: a full step lands on it and the strike kills it
    EXPECT_EQ(only.CurHp, 0);
    EXPECT_EQ(events.hit, 1);
    EXPECT_EQ(b.Target(), nullptr);
    EXPECT_EQ(w.CountCopies("Reach"), 1);
    w.Frame(kExactDt);
    EXPECT_EQ(events.despawn, 0);
    EXPECT_EQ(w.CountCopies("Reach"), 2);
    w.Frame(kExactDt);
    EXPECT_EQ(events.despawn, 1);
    EXPECT_EQ(w.CountCopies("Reach"), 3);
    EXPECT_EQ(events.hit, 1);
    // Meanwhile it flew straight on.
    EXPECT_FLOAT_EQ(b.GetObject().Position().y, 3.0f);
}

// The three counts go on a strike, an empty frame and a second strike, so health ends at 100 - 2 *
// 10 = 80.
TEST(BulletAttackChain, ASurvivingLoneTargetComesRoundAgainAfterOneFrameWithoutATarget) {
    World w;
    Monster& only = w.AddMonster({0, 1}, 100, 0.1f);
    BulletBase& b = Chain(w, 3);
    bullet_test::EventCounts events(b);
    b.Init(&only);
    w.Frame(kExactDt);
    EXPECT_EQ(b.Target(), nullptr);  // not the monster just struck
    w.Frame(kExactDt);
    EXPECT_EQ(b.Target(), &only);  // with no target now, it is a candidate again
    w.Frame(kExactDt);
    EXPECT_EQ(only.CurHp, 80);
    EXPECT_EQ(events.despawn, 1);
}

TEST(BulletAttackChain, JumpsBetweenMonstersNeverTheSameTwiceInARowAndSkipsTheDoomed) {
    World w(11);
    engine::Object& holder = w.e.CreateObject("Holder");
    Monster& a = w.AddMonster({0, 1}, 1000, 0.1f);
    Monster& doomed = w.AddMonster({1, 1}, 1000, 0.1f);
    Monster& c = w.AddMonster({1, 2}, 1000, 0.1f);
    Monster& d = w.AddMonster({0, 2}, 1000, 0.1f);
    // Booked damage equal to its full health marks this monster as already dying, so the jumps
    // pass it over.
    doomed.ReserveAttack(1000, &holder);
    w.Buffs().ChainCount[CellColor::Yellow] = 4;
    BulletBase& b = Chain(w, 4);
    bullet_test::EventCounts events(b);
    b.Init(&a);
    // The candidates are at most the square root of 2 apart, two steps of flight, so eight strikes
    // fit easily into 60 frames.
    std::vector<Monster*> struck = RunChain(w, b, 60);
    ASSERT_EQ(struck.size(), 8u);  // 4 + the chain buff
    EXPECT_EQ(struck[0], &a);
    for (size_t i = 1; i < struck.size(); ++i) EXPECT_NE(struck[i], struck[i - 1]) << "jump " << i;
    for (Monster* m : struck) EXPECT_TRUE(m == &a || m == &c || m == &d);
    EXPECT_EQ(doomed.CurHp, 1000);
    EXPECT_EQ(events.despawn, 1);
    // Eight strikes of 10 each, however they fell among the three.
    EXPECT_EQ(a.CurHp + c.CurHp + d.CurHp, 3000 - 80);
}

TEST(BulletAttackChain, TheSameSeedMakesTheSameChain) {
    auto chainOf = [](uint64_t seed) {
        World w(seed);
        std::vector<Monster*> monsters;
        for (int i = 0; i < 5; ++i)
            monsters.push_back(&w.AddMonster({float(i % 3), 1.0f + float(i / 3)}, 1000, 0.1f));
        BulletBase& b = Chain(w, 6);
        b.Init(monsters[0]);
        // Each run builds its own monsters, so the runs are compared by index and not by address.
        std::vector<int> order;
        for (Monster* m : RunChain(w, b, 80))
            order.push_back(int(std::find(monsters.begin(), monsters.end(), m) - monsters.begin()));
        return order;
    };
    std::vector<int> first = chainOf(3);
    // Without this, two chains that struck nothing would also compare equal.
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(first, chainOf(3));
}

// The multiplier is taken in Init. Read at the strike instead, the buff would double the damage to
// 20 and leave 80 on both monsters.
TEST(BulletAttackChain, DamageIsFixedWhenFired) {
    World w;
    Monster& a = w.AddMonster({0, 1}, 100, 0.1f);
    Monster& other = w.AddMonster({0, 2}, 100, 0.1f);
    BulletBase& b = Chain(w, 2);
    b.Init(&a);
    w.Buffs().AttackPercent[CellColor::Yellow] = 100;  // too late for this shot
    w.Frames(10, kExactDt);
    EXPECT_EQ(a.CurHp, 90);
    EXPECT_EQ(other.CurHp, 90);
}

TEST(BulletAttackChain, FiredAtNothingItRunsDownItsCountAtOnce) {
    World w;
    BulletBase& b = Chain(w, 2);
    bullet_test::EventCounts events(b);
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(events.despawn, 0);
    w.Frame(kExactDt);
    EXPECT_EQ(events.despawn, 1);
    EXPECT_EQ(events.hit, 0);
}

}  // namespace
