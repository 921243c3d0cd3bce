/*
 * Flies projectiles past placed monsters and checks what they leave behind: split shots, aimed
 * shots from bounces, objects at hit points, visual effects and remains. Piercing and Rebounding
 * build the projectile, Init launches it, and frames of kExactDt move it a known distance, so hits
 * and bounces fall on known frames. Whatever was spawned is then looked up by template name. Perk
 * gates open when an effect is inserted into EffectUnlocked, and several tests turn on whether
 * that happens before or after a hit.
 */
#include <gtest/gtest.h>

#include "game/combat/bullet_attack_basic.h"
#include "game/combat/bullet_move_direction.h"
#include "game/combat/bullet_spawn_a_obj_when_despawn.h"
#include "game/combat/bullet_spawn_bullet_when_attack.h"
#include "game/combat/bullet_spawn_bullet_when_reflect.h"
#include "game/combat/bullet_spawn_obj_when_hit.h"
#include "game/combat/bullet_vfx.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::kExactDt;
using bullet_test::World;
using engine::Vec2;
using game::BulletBase;
using game::Monster;
using game::PerkEffectType;

// A bare projectile template: a visual and a base, nothing that moves it.
void RegisterBareShot(World& w, const std::string& name) {
    // With no mover and no attack, a spawned copy stays where it was created and hits nothing, so
    // its start position can still be read after later frames.
    w.e.RegisterTemplate(name, [](engine::Object& root) {
        engine::Object& visual = root.GetEngine().CreateObject("Renderer", &root);
        root.AddComponent<BulletBase>().Renderer = visual.Handle();
    });
}

std::vector<BulletBase*> ShotsOf(World& w, const std::string& name) {
    std::vector<BulletBase*> out;
    for (engine::Object* o : w.Copies(name)) out.push_back(o->GetComponent<BulletBase>());
    return out;
}

// Flies up one unit a frame from (0, 0), hitting without limit; extra components through `more`.
BulletBase& Piercing(World& w, const std::function<void(engine::Object&)>& more) {
    BulletBase& b = w.MakeBullet(
        {0, 0},
        [&](engine::Object& o) {
            o.AddComponent<game::BulletMoveDirection>();
            o.AddComponentWith<game::BulletAttackBasic>([](game::BulletAttackBasic& a) { a.MaxCount = 0; });
            more(o);
        },
        16.0f, 0.1f);
    // The object outlives its despawn by this many seconds, so the returned reference can still be
    // used just after Despawn.
    b.DespawnDelay = 5.0f;
    return b;
}

// One split makes two "Small" shots, turned 30 degrees to either side. Hits use up the count
// whether or not the gate is open; PerkEffectType::None needs no perk.
game::BulletSpawnBulletWhenAttack& AddSplit(engine::Object& o, PerkEffectType gate, int count) {
    return o.AddComponentWith<game::BulletSpawnBulletWhenAttack>([&](game::BulletSpawnBulletWhenAttack& s) {
        s.Bullets = {{-30.0f, "Small"}, {30.0f, "Small"}};
        s.UnlockBy = gate;
        s.Count = count;
    });
}

TEST(BulletSpawnBulletWhenAttack, SplitsIntoTurnedDirectionShotsOnItsCountedHitsOnly) {
    World w;
    RegisterBareShot(w, "Small");
    w.AddMonster({0, 1}, 100, 0.1f);
    w.AddMonster({0, 2}, 100, 0.1f);
    BulletBase& b = Piercing(w, [](engine::Object& o) { AddSplit(o, PerkEffectType::None, 1); });
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    std::vector<BulletBase*> shots = ShotsOf(w, "Small");
    ASSERT_EQ(shots.size(), 2u);
    // In list order: -30 degrees turns clockwise, +30 counter-clockwise.
    EXPECT_NEAR(shots[0]->Direction().x, 0.5f, 1e-5f);
    // Turning (0, 1) by -30 degrees gives (sin 30, cos 30) = (0.5, 0.866); +30 only flips the sign
    // of x.
    EXPECT_NEAR(shots[0]->Direction().y, 0.8660254f, 1e-5f);
    EXPECT_NEAR(shots[1]->Direction().x, -0.5f, 1e-5f);
    EXPECT_NEAR(shots[1]->Direction().y, 0.8660254f, 1e-5f);
    // Split shots are launched by direction, so they have no target. Without a mover nothing turns
    // them, hence rotation 0.
    for (BulletBase* s : shots) {
        EXPECT_EQ(s->Target(), nullptr);
        EXPECT_EQ(s->GetObject().Position(), (Vec2{0, 1}));
        EXPECT_FLOAT_EQ(s->GetObject().Rotation(), 0.0f);
    }
    w.Frame(kExactDt);  // the second hit: the count is spent
    EXPECT_EQ(ShotsOf(w, "Small").size(), 2u);
}

TEST(BulletSpawnBulletWhenAttack, AClosedGateSpendsTheCountAndALaterPerkSplitsOnlyNewShots) {
    World w;
    RegisterBareShot(w, "Small");
    w.AddMonster({0, 1}, 100, 0.1f);
    w.AddMonster({0, 2}, 100, 0.1f);
    // Its hit in the first frame finds the perk still locked: nothing spawns, yet the count of 1
    // is gone.
    BulletBase& early =
        Piercing(w, [](engine::Object& o) { AddSplit(o, PerkEffectType::PurpleBulletSplit, 1); });
    early.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_TRUE(ShotsOf(w, "Small").empty());
    w.Buffs().EffectUnlocked.insert(PerkEffectType::PurpleBulletSplit);
    w.Frame(kExactDt);  // its second hit: open now, but its one count went on the first
    EXPECT_TRUE(ShotsOf(w, "Small").empty());

    // A new projectile brings its own count and meets the monster at y = 1 with the gate already
    // open. The early one is past both monsters by now, so the two shots can only come from this
    // one.
    BulletBase& late =
        Piercing(w, [](engine::Object& o) { AddSplit(o, PerkEffectType::PurpleBulletSplit, 1); });
    late.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(ShotsOf(w, "Small").size(), 2u);
}

// A count of 3 is not used up by the single hit, so only the gate can be holding the split back.
TEST(BulletSpawnBulletWhenAttack, ADifferentUnlockedEffectDoesNotOpenTheGate) {
    World w;
    RegisterBareShot(w, "Small");
    w.Buffs().EffectUnlocked.insert(PerkEffectType::GreenBulletReflectSpawn);
    w.AddMonster({0, 1}, 100, 0.1f);
    BulletBase& b = Piercing(w, [](engine::Object& o) { AddSplit(o, PerkEffectType::PurpleBulletSplit, 3); });
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_TRUE(ShotsOf(w, "Small").empty());
}

// Green-style: bounces off the walls and fires an aimed shot from each bounce point.
BulletBase& Rebounding(World& w, Vec2 at, PerkEffectType gate) {
    // There is no attack component here: the projectile passes through monsters, and only its
    // bounces can spawn anything.
    return w.MakeBullet(
        at,
        [&](engine::Object& o) {
            o.AddComponentWith<game::BulletMoveDirection>(
                [](game::BulletMoveDirection& m) { m.ReflectOnBoard = true; });
            o.AddComponentWith<game::BulletSpawnBulletWhenReflect>(
                [&](game::BulletSpawnBulletWhenReflect& s) {
                    s.spawnBullet = "Aimed";
                    s.UnlockBy = gate;
                });
        },
        16.0f, 0.1f);
}

TEST(BulletSpawnBulletWhenReflect, EachBounceFiresAtTheMonsterThenNearestItsPoint) {
    World w;  // board -3..3 by 0..8
    RegisterBareShot(w, "Aimed");
    w.Buffs().EffectUnlocked.insert(PerkEffectType::GreenBulletReflectSpawn);
    engine::Object& holder = w.e.CreateObject("Holder");
    Monster& doomed = w.AddMonster({2.9f, 4.0f}, 10, 0.1f);  // nearest the right wall, but booked to die
    // Ten reserved against ten health: for aiming, this monster counts as dead already and is
    // skipped, although it is only 0.1 from the bounce point.
    doomed.ReserveAttack(10, &holder);
    Monster& rightSide = w.AddMonster({2.0f, 4.5f}, 100, 0.1f);
    Monster& leftSide = w.AddMonster({-2.0f, 4.0f}, 100, 0.1f);
    // Across the board and back: 2.5 -> right wall -> left wall in 1-unit steps.
    BulletBase& b = Rebounding(w, {2.5f, 4.0f}, PerkEffectType::GreenBulletReflectSpawn);
    b.Init(Vec2{1, 0});
    // 2.5 + 1 = 3.5 crosses the edge at 3, so the shot starts at (3, 4) and the projectile is
    // mirrored back to 2.5. The monster at (2, 4.5) is about 1.1 away, the left one 5.
    w.Frame(kExactDt);
    std::vector<BulletBase*> shots = ShotsOf(w, "Aimed");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->Target(), &rightSide);
    EXPECT_EQ(shots[0]->GetObject().Position(), (Vec2{3.0f, 4.0f}));
    // From 2.5 going left: 1.5, 0.5, -0.5, -1.5, -2.5, and the sixth frame's -3.5 crosses the left
    // edge. Five frames would show no second shot.
    w.Frames(6, kExactDt);
    shots = ShotsOf(w, "Aimed");
    ASSERT_EQ(shots.size(), 2u);
    BulletBase* second = shots[0]->Target() == &rightSide ? shots[1] : shots[0];
    EXPECT_EQ(second->Target(), &leftSide);
    EXPECT_EQ(second->GetObject().Position(), (Vec2{-3.0f, 4.0f}));
    // Aimed at its monster from the bounce point.
    EXPECT_NEAR(second->Direction().x, 1.0f, 1e-5f);
}

// A monster is there to aim at and the event counter confirms the bounce, which leaves the locked
// gate as the only reason for no shot.
TEST(BulletSpawnBulletWhenReflect, NothingWhileLocked) {
    World w;
    RegisterBareShot(w, "Aimed");
    w.AddMonster({0, 4}, 100, 0.1f);
    BulletBase& locked = Rebounding(w, {2.5f, 4.0f}, PerkEffectType::GreenBulletReflectSpawn);
    bullet_test::EventCounts lockedEvents(locked);
    locked.Init(Vec2{1, 0});
    w.Frame(kExactDt);
    EXPECT_EQ(lockedEvents.reflects.size(), 1u);
    EXPECT_TRUE(ShotsOf(w, "Aimed").empty());
}

TEST(BulletSpawnBulletWhenReflect, NothingWhenNoMonsterIsLeftToAimAt) {
    World empty;
    RegisterBareShot(empty, "Aimed");
    BulletBase& open = Rebounding(empty, {2.5f, 4.0f}, PerkEffectType::None);
    open.Init(Vec2{1, 0});
    empty.Frame(kExactDt);
    EXPECT_TRUE(ShotsOf(empty, "Aimed").empty());
}

TEST(BulletSpawnObjWhenHit, LeavesAnObjectOnItsCountedHitsWhileTheGateIsOpen) {
    World w;
    w.MarkerTemplate("Boom");
    // One monster per frame of flight, so frame n makes hit n. Hit 1 is spent while locked, hits 2
    // and 3 leave objects, and hit 4 finds the count of 3 used up.
    for (int i = 1; i <= 4; ++i) w.AddMonster({0, float(i)}, 100, 0.1f);
    BulletBase& b = Piercing(w, [](engine::Object& o) {
        o.AddComponentWith<game::BulletSpawnObjWhenHit>([](game::BulletSpawnObjWhenHit& s) {
            s.obj = "Boom";
            s.UnlockBy = PerkEffectType::NormalBulletExplosion;
            s.Count = 3;
        });
    });
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);  // locked: spends one
    EXPECT_EQ(w.CountCopies("Boom"), 0);
    w.Buffs().EffectUnlocked.insert(PerkEffectType::NormalBulletExplosion);
    w.Frames(3, kExactDt);  // two counts left for three more hits
    std::vector<engine::Object*> booms = w.Copies("Boom");
    ASSERT_EQ(booms.size(), 2u);
    EXPECT_EQ(booms[0]->Position(), (Vec2{0, 2}));
    EXPECT_EQ(booms[1]->Position(), (Vec2{0, 3}));
}

TEST(BulletVfx, OneFirstHitEffectThenPenetrateEffectsAndOneWhereItEnds) {
    World w;
    for (const char* name : {"First", "Through", "Gone"}) w.MarkerTemplate(name);
    for (int i = 1; i <= 3; ++i) w.AddMonster({0, float(i)}, 100, 0.1f);
    BulletBase& b = Piercing(w, [](engine::Object& o) {
        o.AddComponentWith<game::BulletVfx>([](game::BulletVfx& v) {
            v.HitFirstVfx = "First";
            v.HitPenetrateVfx = "Through";
            v.DestroyVfx = "Gone";
        });
    });
    b.Init(Vec2{0, 1});
    w.Frames(3, kExactDt);
    EXPECT_EQ(w.CountCopies("First"), 1);
    EXPECT_EQ(w.CountCopies("Through"), 2);
    EXPECT_EQ(w.CountCopies("Gone"), 0);
    // One more frame takes it past the last monster to (0, 4), so the end effect cannot be
    // mistaken for one at a hit point.
    w.Frame(kExactDt);
    b.Despawn();
    ASSERT_EQ(w.CountCopies("Gone"), 1);
    EXPECT_EQ(w.Copies("Gone")[0]->Position(), (Vec2{0, 4}));
}

// HitFirstVfx is left unset. The first hit must still count as the first; otherwise the penetrate
// effect would already show in frame 1.
TEST(BulletVfx, AMissingFirstHitEffectStillUsesUpTheFirstHit) {
    World w;
    w.MarkerTemplate("Through");
    for (int i = 1; i <= 2; ++i) w.AddMonster({0, float(i)}, 100, 0.1f);
    BulletBase& b = Piercing(w, [](engine::Object& o) {
        o.AddComponentWith<game::BulletVfx>([](game::BulletVfx& v) { v.HitPenetrateVfx = "Through"; });
    });
    b.Init(Vec2{0, 1});
    w.Frame(kExactDt);
    EXPECT_EQ(w.CountCopies("Through"), 0);
    w.Frame(kExactDt);
    EXPECT_EQ(w.CountCopies("Through"), 1);
    b.Despawn();  // no destroy effect set: nothing, and no error
}

TEST(BulletSpawnAObjWhenDespawn, LeavesItsObjectWhereTheProjectileEnds) {
    World w;
    w.MarkerTemplate("Remains");
    BulletBase& b = w.MakeBullet(
        {1, 2},
        [](engine::Object& o) {
            o.AddComponent<game::BulletMoveDirection>();
            o.AddComponentWith<game::BulletSpawnAObjWhenDespawn>(
                [](game::BulletSpawnAObjWhenDespawn& s) { s.obj = "Remains"; });
        },
        16.0f);
    b.Init(Vec2{1, 0});
    w.Frames(2, kExactDt);
    EXPECT_EQ(w.CountCopies("Remains"), 0);
    b.Despawn();
    // A repeated call must not leave a second object: the count below stays 1.
    b.Despawn();
    ASSERT_EQ(w.CountCopies("Remains"), 1);
    EXPECT_EQ(w.Copies("Remains")[0]->Position(), (Vec2{3, 2}));
}

}  // namespace
