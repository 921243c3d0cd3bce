// A monster that has died is no target, and one that went back to its pool is gone for good: the
// pool hands the same object out again as a new monster, so nothing aimed at or booked on the old one
// may reach the new one. Played with the authored projectiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/combat/bullet_rules.h"
#include "game/combat/bullet_templates.h"
#include "game/data/game_data_loader.h"
#include "tests/game/combat/bullet_test_support.h"
#include "tests/game/combat/player_attack_test_scene.h"

namespace dead_target_test {

using combat_test::CombatScene;
using combat_test::ShotLog;
using combat_test::Walker;
using engine::Vec2;
using game::BulletBase;
using game::CellColor;
using game::Monster;

const game::BulletTemplateSet& Authored() {
    static const game::BulletTemplateSet set = game::LoadBulletTemplates(game::DefaultDataDirectory());
    return set;
}

// A wave whose only monster is due long after these tests end: the stage is not over when the
// monsters placed by hand are gone, so the turn cycle runs on as in a real battle.
combat_test::Options Held() {
    combat_test::Options o = combat_test::EnemyPhasesOf(0.5f);
    game::WaveData w;
    w.Duration = 10000.0f;
    w.Monsters.push_back({"walker", 1, 10});
    o.Waves = {w};
    return o;
}

struct Battle {
    CombatScene c{Held()};
    engine::Object* holder = nullptr;  // stands for a projectile that keeps a dead monster listed

    Battle() {
        c.Register(Walker());
        game::RegisterBulletTemplates(c.E(), Authored());
        holder = &c.E().CreateObject("holder");
    }
    BulletBase& Fire(CellColor color, Vec2 from, Monster& target) {
        BulletBase& b = game::SpawnBullet(c.E(), Authored().ProjectileFor(color), from);
        b.Init(&target);
        return b;
    }
    bool Listed(const Monster* m) const {
        const auto& live = CombatScene::Live();
        return std::find(live.begin(), live.end(), m) != live.end();
    }
};

// How the target stops being one while a shot is on its way.
enum class Fate {
    DiesHeld,   // killed while something else still holds a booking: dead, still listed
    Released,   // killed and back in its pool
    Reused,     // back in its pool and handed out again as a new monster
};

struct FateCase {
    const char* name;
    Fate fate;
};

// Applies the fate to m; returns the monster the pool handed out again, if any.
Monster* Befall(Battle& s, Monster& m, Fate fate) {
    if (fate == Fate::DiesHeld) m.ReserveAttack(0, s.holder);
    m.Hit(1000);
    if (fate != Fate::Reused) return nullptr;
    return s.c.Spawn(Walker("frail"), {1.5f, 3.5f});
}

class DeadTarget : public ::testing::TestWithParam<FateCase> {};

TEST_P(DeadTarget, AShotsTargetReadsEmpty) {
    Battle s;
    Monster* m = s.c.Spawn(Walker("frail"), {0, 3});
    BulletBase& b = s.Fire(CellColor::Yellow, {0, 0}, *m);
    ASSERT_EQ(b.Target(), m);
    Monster* again = Befall(s, *m, GetParam().fate);
    if (GetParam().fate == Fate::Reused) {
        ASSERT_EQ(again, m) << "the pool should hand out the same copy";
    }
    EXPECT_EQ(b.Target(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fates, DeadTarget,
                         ::testing::Values(FateCase{"DiesHeld", Fate::DiesHeld},
                                           FateCase{"Released", Fate::Released},
                                           FateCase{"Reused", Fate::Reused}),
                         [](const auto& i) { return std::string(i.param.name); });

class DeadChainTarget : public ::testing::TestWithParam<FateCase> {};

TEST_P(DeadChainTarget, AChainShotSetsOffNoHitWhereItsTargetDied) {
    Battle s;
    Monster* m = s.c.Spawn(Walker("frail"), {0, 3});
    BulletBase& b = s.Fire(CellColor::Yellow, {0, 0}, *m);
    bullet_test::EventCounts events(b);
    engine::Weak<BulletBase> shot = engine::WeakOf(&b);
    s.c.Run(2);
    Befall(s, *m, GetParam().fate);
    ASSERT_GE(s.c.RunUntil([&] { return !shot || shot->Despawned(); }, 120), 0);
    EXPECT_EQ(events.hit, 0);
}

// A monster handed out again is a fair next link of the chain, so only these two.
INSTANTIATE_TEST_SUITE_P(Fates, DeadChainTarget,
                         ::testing::Values(FateCase{"DiesHeld", Fate::DiesHeld},
                                           FateCase{"Released", Fate::Released}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DeadTargetOnlyShot, ItGivesItsBookingBackAtOnceAndSetsOffNoHit) {
    Battle s;
    Monster* m = s.c.Spawn(Walker("frail"), {0, 3});
    BulletBase& b = s.Fire(CellColor::Blue, {0, 0}, *m);
    bullet_test::EventCounts events(b);
    engine::Weak<BulletBase> shot = engine::WeakOf(&b);
    ASSERT_EQ(m->ReservedDamage, game::BulletHitDamage(b));
    s.c.Run(2);
    const int kills = s.c.Model()->KillCount;
    // Killed by something else on the way: only the shot's own booking keeps it listed, and giving
    // that back releases it.
    m->Hit(1000);
    ASSERT_TRUE(s.Listed(m));
    s.c.Run(1);
    EXPECT_FALSE(s.Listed(m));
    EXPECT_EQ(s.c.Model()->KillCount, kills + 1);
    // The pool's next monster (the same copy, once it is back) is none of the shot's business.
    Monster* fresh = s.c.Spawn(Walker("frail"), {0.5f, 2.5f});
    ASSERT_GE(s.c.RunUntil([&] { return !shot; }, 600), 0);
    EXPECT_EQ(events.hit, 0);
    EXPECT_EQ(fresh->CurHp, fresh->MaxHp());
    EXPECT_EQ(fresh->ReservedDamage, 0);
    EXPECT_TRUE(fresh->ReservedObjs.empty());
}

// The blue attack of the scene, firing the authored blue projectile from (0, 0).
struct BlueAttack : Battle {
    game::ColorAttack* attack = nullptr;
    ShotLog log;

    BlueAttack() {
        engine::Object& anchor = c.E().CreateObject("anchor");
        attack = &c.E().CreateObject("blue").AddComponentWith<game::ColorAttack>([&](game::ColorAttack& a) {
            a.Configure({{}, anchor.Handle(), Authored().ProjectileFor(CellColor::Blue), CellColor::Blue});
        });
    }
    // The stack is never fired (the scene has no basic attack), so the attack phase lasts.
    void Arm() {
        combat_test::ToAttackPhaseWithStack(c, 1);
        game::ColorEnergy& energy = *c.Model()->EnergyOf(CellColor::Blue);
        energy.CurValue = energy.MaxValue;
    }
};

TEST(DeadTargetColorAttack, LaterShotsOfAFiringSkipATargetThatWentBackToItsPool) {
    BlueAttack s;
    Monster* m = s.c.Spawn(Walker("frail"), {0, 0.5f});  // the first shot strikes it at once
    s.c.Model()->BuffModel().ShootCount[CellColor::Blue] = 1;
    s.Arm();
    s.log.Run(s.c, 1);
    ASSERT_EQ(s.log.shots.size(), 1u);
    ASSERT_GE(s.c.RunUntil([&] { return !s.Listed(m); }, 10), 0) << "the first shot should kill it";
    s.log.Run(s.c, 15);  // past the second shot's time
    Monster* again = s.c.Spawn(Walker("frail"), {1.5f, 3.5f});
    ASSERT_EQ(again, m) << "the pool should hand out the same copy";
    s.log.Run(s.c, 90);
    EXPECT_EQ(s.log.shots.size(), 1u);
    EXPECT_EQ(again->CurHp, again->MaxHp());
    EXPECT_EQ(again->ReservedDamage, 0);
}

TEST(DeadTargetColorAttack, ADeadMonsterHeldByABookingIsNeverAimedAt) {
    BlueAttack s;
    Monster* dead = s.c.Spawn(Walker("frail"), {0, 1});
    dead->ReserveAttack(0, s.holder);
    dead->Hit(1000);
    dead->ReservedDamage = -5;  // whatever its books say, a monster with no hit points is no target
    s.Arm();
    s.log.Run(s.c, 30);
    EXPECT_TRUE(s.log.shots.empty());
    Monster* live = s.c.Spawn(Walker("frail"), {0, 2});
    s.log.Run(s.c, 1);
    ASSERT_EQ(s.log.shots.size(), 1u);
    EXPECT_EQ(s.log.shots[0].target, live);
}

TEST(DeadTargetBasicAttack, TheFallBackIsTheFarthestMonsterStillAlive) {
    Battle s;
    game::PlayerAttackSetup setup;
    setup.SpawnAnchor = {0, 0};
    setup.BasicPrefab = Authored().ProjectileFor(CellColor::Normal);
    game::PlayerAttacks attacks = game::AddPlayerAttacks(s.c.E(), *s.c.E().FindObject("Battle"), setup);
    auto tough = Walker("tough");
    tough.MaxHpBasic = 1000;
    Monster* alive = s.c.Spawn(tough, {0, 1});
    alive->ReserveAttack(alive->CurHp, s.holder);  // booked to die: only a fall-back target
    Monster* dead = s.c.Spawn(Walker("frail"), {0, 3.5f});  // the farthest, dead and held
    dead->ReserveAttack(0, s.holder);
    dead->Hit(1000);
    ShotLog log;
    combat_test::ToAttackPhaseWithStack(s.c, 3);
    log.Run(s.c, 1);
    EXPECT_EQ(attacks.basic->ReservedMonster(), alive);
    log.Run(s.c, 120);
    ASSERT_EQ(log.shots.size(), 3u);
    for (const auto& shot : log.shots) EXPECT_EQ(shot.target, alive);
}

}  // namespace dead_target_test
