/*
 * Fires the authored projectiles at monsters and checks damage, slowing, booking, splits, chains
 * and bounces against worked-out numbers, then feeds the parser broken data and checks its errors.
 * AuthoredSet loads the data once, and AuthoredWorld registers its templates before anything is
 * fired. Fire picks a projectile by colour and launches it; Settle or a fixed number of frames
 * lets it play out. Several tests add a perk between two shots, so one World shows the behaviour
 * both locked and unlocked.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/combat/bullet_attack_basic.h"
#include "game/combat/bullet_attack_only_taget.h"
#include "game/combat/bullet_rules.h"
#include "game/combat/bullet_templates.h"
#include "game/reading/data_error.h"
#include "game/data/game_data_loader.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::World;
using engine::Vec2;
using game::BulletBase;
using game::CellColor;
using game::Monster;
using game::PerkEffectType;

const game::BulletTemplateSet& AuthoredSet() {
    // Loaded on the first call and shared afterwards. If loading throws, the static stays
    // uninitialised and the next caller tries again.
    static const game::BulletTemplateSet set = game::LoadBulletTemplates(game::DefaultDataDirectory());
    return set;
}

// A battle with the authored projectile templates registered.
struct AuthoredWorld : World {
    // The World base, and the engine in it, is built before this body runs, so templates can be
    // registered here. The fixed default seed keeps runs repeatable.
    explicit AuthoredWorld(uint64_t seed = 7) : World(seed) {
        game::RegisterBulletTemplates(e, AuthoredSet());
    }

    // No frame has run when this returns, so a caller can check what the launch did, such as
    // booked damage, or subscribe to events in time. The reference is good only while the
    // projectile exists, so do not use it after Settle.
    BulletBase& Fire(CellColor color, Vec2 from, Monster& target) {
        BulletBase& b = game::SpawnBullet(e, AuthoredSet().ProjectileFor(color), from);
        b.Init(&target);
        return b;
    }
    // Runs until no projectile is left, at most `limit` frames.
    void Settle(int limit = 600) {
        // Reaching the limit is not reported as a failure; the checks that follow have to notice
        // it. Only projectiles are waited for, not the effects they leave behind.
        for (int i = 0; i < limit && !LiveBullets().empty(); ++i) Frame();
    }
};

TEST(BulletTemplates, EveryAttackHasAProjectileOfItsOwnColour) {
    const game::BulletTemplateSet& set = AuthoredSet();
    for (CellColor c :
         {CellColor::Normal, CellColor::Blue, CellColor::Purple, CellColor::Yellow, CellColor::Green}) {
        const game::BulletTemplate* t = set.FindProjectile(set.ProjectileFor(c));
        ASSERT_NE(t, nullptr) << game::ToString(c);
        EXPECT_EQ(t->Color, c);
        EXPECT_FALSE(t->Visual.Sprite.empty()) << t->Id;
    }
    EXPECT_EQ(set.ProjectileFor(CellColor::Heart), "");
    EXPECT_EQ(set.FindProjectile(set.ProjectileFor(CellColor::Blue))->CustomDamageBuffType,
              PerkEffectType::BlueTargetOnlyDamage);
    EXPECT_TRUE(set.FindProjectile(set.ProjectileFor(CellColor::Yellow))->Has("BulletAttackChain"));
    EXPECT_TRUE(set.FindProjectile(set.ProjectileFor(CellColor::Green))->Has("BulletSpawnBulletWhenReflect"));
}

TEST(BulletTemplates, TheNormalShotExplodesOnItsHitOnlyOnceThePerkIsGained) {
    AuthoredWorld w;
    Monster& target = w.AddMonster({0, 4}, 100, 0.3f);
    // Off the line of flight but about 0.63 from the target, so it is the blast that reaches it.
    Monster& beside = w.AddMonster({0.6f, 4.2f}, 100, 0.3f);
    w.Fire(CellColor::Normal, {0, 0}, target);
    w.Settle();
    EXPECT_EQ(target.CurHp, 90);
    EXPECT_EQ(beside.CurHp, 100);

    w.Buffs().EffectUnlocked.insert(PerkEffectType::NormalBulletExplosion);
    w.Fire(CellColor::Normal, {0, 0}, target);
    // A fixed run instead of Settle gives the blast time to act even after the shot itself is
    // gone.
    w.Frames(90);
    EXPECT_EQ(target.CurHp, 90 - 10 - 6);  // the shot, then the blast (0.6 of 10)
    EXPECT_EQ(beside.CurHp, 94);
}

TEST(BulletTemplates, TheBlueShotBooksItsTargetStrikesOnlyItAndBlastsAround) {
    AuthoredWorld w;
    // Set before firing, because the booking checked right after Fire already includes these 50
    // percent.
    w.Buffs().CustomTypes[PerkEffectType::BlueTargetOnlyDamage] = 50;
    // Stands right on the path, yet must keep its 100 health: this shot strikes only the monster
    // it was aimed at, and the blast goes off 3 units further on.
    Monster& inTheWay = w.AddMonster({0, 2}, 100, 0.3f);
    Monster& target = w.AddMonster({0, 5}, 100, 0.3f);
    Monster& beside = w.AddMonster({0.8f, 5.0f}, 100, 0.3f);
    w.Fire(CellColor::Blue, {0, 0}, target);
    EXPECT_EQ(target.ReservedDamage, 30);  // 2.0 x 1.5 x 10
    w.Frames(90);
    EXPECT_EQ(inTheWay.CurHp, 100);
    EXPECT_EQ(target.CurHp, 100 - 30 - 8);
    EXPECT_EQ(beside.CurHp, 92);
    // The booking has to be released once the strike lands; left standing, it would count against
    // the monster when later shots choose a target.
    EXPECT_EQ(target.ReservedDamage, 0);
}

TEST(BulletTemplates, ThePurpleShotSlowsAndSplitsIntoShardsOnceUnlocked) {
    AuthoredWorld w;
    Monster& target = w.AddMonster({0, 4}, 1000, 0.3f);
    w.Fire(CellColor::Purple, {0, 0}, target);
    w.Settle();
    EXPECT_EQ(target.CurHp, 985);
    EXPECT_EQ(target.SlowTurn, 1);
    EXPECT_EQ(w.CountCopies("BulletPurpleShard"), 0);

    w.Buffs().EffectUnlocked.insert(PerkEffectType::PurpleBulletSplit);
    w.Buffs().CustomTypes[PerkEffectType::PurpleSmallBulletDamage] = 50;
    // Shards burst from the struck monster (catching it too) and fan out to slow who they meet.
    std::vector<Monster*> ahead;
    for (float x : {-1.35f, -0.45f, 0.45f, 1.35f}) ahead.push_back(&w.AddMonster({x, 4.8f}, 1000, 0.35f));
    w.Fire(CellColor::Purple, {0, 0}, target);
    int shardsSeen = 0;
    // Checked after every frame, since a shard may be gone again by the end of the run. shardsSeen
    // adds one per shard per frame, so it proves that shards appeared but is not their number.
    for (int i = 0; i < 120; ++i) {
        w.Frame();
        for (BulletBase* b : w.LiveBullets())
            if (b->GetObject().Name() == "BulletPurpleShard(Clone)") {
                ++shardsSeen;
                EXPECT_EQ(b->CustomDamageBuffType, PerkEffectType::PurpleSmallBulletDamage);
                EXPECT_FLOAT_EQ(b->TotalDamageMultiplier(), 0.3f * 1.5f);
            }
    }
    EXPECT_GT(shardsSeen, 0);
    int slowedAhead = 0;
    // Counts monsters that were slowed and lost one shard's damage: 0.45 x 10 = 4.5 is cut to 4,
    // leaving 996. Each true adds 1 to the sum.
    for (Monster* m : ahead) slowedAhead += m->SlowTurn > 0 && m->CurHp == 996;  // 4.5 -> 4
    EXPECT_GE(slowedAhead, 2);
    EXPECT_LT(target.CurHp, 985 - 15);  // the second shot and at least one shard
}

TEST(BulletTemplates, TheYellowShotChainsThroughFourTargets) {
    AuthoredWorld w(5);
    std::vector<Monster*> monsters;
    // The x values run from -2 to 2, so index 2 is straight above the start. With 1000 health,
    // four strikes kill none of them and the full damage shows.
    for (int i = 0; i < 5; ++i) monsters.push_back(&w.AddMonster({-2.0f + i, 5.0f}, 1000, 0.3f));
    w.Fire(CellColor::Yellow, {0, 0}, *monsters[2]);
    w.Settle();
    // The chain may come back to a monster it has already struck, so the loss is added up over all
    // five: 4 strikes of 12 make 48, however they are spread.
    int lost = 0;
    for (Monster* m : monsters) lost += 1000 - m->CurHp;
    EXPECT_EQ(lost, 4 * 12);
    EXPECT_LE(monsters[2]->CurHp, 988);  // its first target
    int struck = 0;
    for (Monster* m : monsters) struck += m->CurHp < 1000;
    EXPECT_GE(struck, 2);  // it jumped, never twice in a row onto one monster
}

TEST(BulletTemplates, TheGreenShotReboundsAndFiresFromItsBouncesOnceUnlocked) {
    AuthoredWorld w;
    w.board->SetArea(-4.6f, 4.6f, 0.2f, 7.8f);
    Monster& target = w.AddMonster({3.0f, 3.0f}, 1000, 0.3f);
    Monster& other = w.AddMonster({-4.0f, 6.5f}, 1000, 0.3f);
    int bounces = 0;
    BulletBase& green = w.Fire(CellColor::Green, {0, 0.5f}, target);
    green.onReflect.Subscribe([&](Vec2) { ++bounces; });
    w.Settle();
    EXPECT_GE(bounces, 1);
    EXPECT_EQ(w.CountCopies("BulletGreenBounceShot"), 0);
    EXPECT_LT(target.CurHp, 1000);

    w.Buffs().EffectUnlocked.insert(PerkEffectType::GreenBulletReflectSpawn);
    int secondBounces = 0;
    BulletBase& second = w.Fire(CellColor::Green, {0, 0.5f}, target);
    second.onReflect.Subscribe([&](Vec2) { ++secondBounces; });
    // A bounce shot can live for several frames and would be listed in each of them. Collecting
    // ids counts it once, and still counts it when it is gone before the loop ends.
    std::set<uint64_t> bounceShots;
    for (int i = 0; i < 400 && !w.LiveBullets().empty(); ++i) {
        w.Frame();
        for (engine::Object* o : w.Copies("BulletGreenBounceShot")) bounceShots.insert(o->Id());
    }
    EXPECT_GE(secondBounces, 1);
    EXPECT_EQ(int(bounceShots.size()), secondBounces);  // one aimed shot per bounce
    EXPECT_LT(other.CurHp, 1000);
}

TEST(BulletTemplates, EffectsRemoveThemselvesAndExplosionsScaleTheirVisual) {
    AuthoredWorld w;
    // 100 percent on top of the normal size doubles the blue blast's visual to (2, 2).
    w.Buffs().ScalePercent[CellColor::Blue] = 100;
    // Held weakly because the spark removes itself during the frames below: the handle then tests
    // false, where a reference would dangle.
    engine::Weak<engine::Object> spark = w.e.Instantiate("HitSparkBlue", {0, 0}).Handle();
    engine::Object& blast = w.e.Instantiate("ExplosionBlue", {5, 5});
    w.Frame();
    EXPECT_EQ(blast.Find("Visual")->LocalScale(), (Vec2{2, 2}));
    w.Frames(20);
    EXPECT_FALSE(spark);
}

TEST(BulletTemplates, TheVisualBuilderSeesEachTemplatesLook) {
    engine::Engine e;
    std::map<std::string, std::string> sprites;
    // No frame is run here: the callback is called while Instantiate builds the copy, whose name
    // already ends in "(Clone)". The visual it gets is named Renderer for a projectile and Visual
    // for an explosion, while the chain spark is drawn on its own root.
    game::RegisterBulletTemplates(
        e, AuthoredSet(), [&](engine::Object& root, engine::Object& visual, const game::BulletVisual& look) {
            sprites[root.Name()] = visual.Name() + ":" + look.Sprite;
        });
    e.Instantiate("BulletBlue");
    e.Instantiate("ExplosionYellow");
    e.Instantiate("ChainSpark");
    EXPECT_EQ(sprites["BulletBlue(Clone)"], "Renderer:bullets/bullet_blue.svg");
    EXPECT_EQ(sprites["ExplosionYellow(Clone)"], "Visual:bullets/explosion_yellow.svg");
    EXPECT_EQ(sprites["ChainSpark(Clone)"], "ChainSpark(Clone):bullets/chain_spark.svg");
}

struct BadData {
    const char* name;
    const char* json;
    const char* message;  // a part of the error
};

class BulletTemplateErrors : public ::testing::TestWithParam<BadData> {};

TEST_P(BulletTemplateErrors, NameTheFileThePlaceAndTheProblem) {
    const BadData& c = GetParam();
    // Accepted input ends in FAIL. An exception of a type other than DataError is not caught here,
    // so gtest reports that as a failure too.
    try {
        game::ParseBulletTemplates(c.json, "bullets.json");
        FAIL() << "accepted";
    } catch (const game::DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("bullets.json"), std::string::npos) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
}

// What every shot needs besides: something that hits and something that ends it.
#define HIT_AND_END "{\"Type\": \"BulletAttackBasic\", \"MaxCount\": 1}, {\"Type\": \"BulletDuration\", \"Duration\": 4}"
// Adjacent string literals join into one JSON text, so the argument must be a literal, and not an
// empty one, as a comma follows it. It comes first in the list, which is why the unknown component
// is reported at Components/0.
#define SHOT(components)                                                                              \
    "{\"Projectiles\": [{\"Id\": \"A\", \"Color\": \"Blue\", \"DamageMultiplier\": 1, \"Speed\": 5, " \
    "\"Size\": 0.2, "                                                                                 \
    "\"Components\": [" components ", " HIT_AND_END "]}], \"ColorProjectiles\": {}}"

// Cases that need a second template or a filled colour table are written out in full, as SHOT has
// neither. Spawn links are followed across templates: A names B for its bounces and B names A for
// its splits, which would let shots produce shots without end, so the error spells out the loop as
// A -> B -> A.
INSTANTIATE_TEST_SUITE_P(
    Refused, BulletTemplateErrors,
    ::testing::Values(
        BadData{"UnknownComponent", SHOT("{\"Type\": \"BulletTeleport\"}"),
                "/Projectiles/0/Components/0/Type"},
        BadData{"MissingTemplate", SHOT("{\"Type\": \"BulletSpawnObjWhenHit\", \"obj\": \"Nope\"}"),
                "no template of this file is named \"Nope\""},
        BadData{
            "SplitIntoANonProjectile",
            "{\"Projectiles\": [{\"Id\": \"A\", \"Color\": \"Blue\", \"DamageMultiplier\": 1, \"Speed\": 5, "
            "\"Size\": 0.2, \"Components\": [{\"Type\": \"BulletSpawnBulletWhenAttack\", \"Bullets\": "
            "[{\"Angle\": 10, \"Bullet\": \"Fx\"}]}, " HIT_AND_END "]}], \"Effects\": [{\"Id\": \"Fx\", \"Lifetime\": 1}], "
            "\"ColorProjectiles\": {}}",
            "\"Fx\" is not a projectile template"},
        BadData{"MemberOfAnotherComponent", SHOT("{\"Type\": \"BulletMoveToTarget\", \"MaxCount\": 2}"),
                "unknown member \"MaxCount\""},
        BadData{"GateOnANumberBuff",
                SHOT("{\"Type\": \"BulletSpawnObjWhenHit\", \"obj\": \"A\", \"UnlockBy\": "
                     "\"DamagePercent\"}"),
                "None or a special effect"},
        BadData{"NegativeHitLimit", SHOT("{\"Type\": \"BulletAttackBasic\", \"MaxCount\": -1}"), "MaxCount"},
        BadData{
            "WrongColourForTheAttack",
            "{\"Projectiles\": [{\"Id\": \"A\", \"Color\": \"Blue\", \"DamageMultiplier\": 1, \"Speed\": 5, "
            "\"Size\": 0.2, \"Components\": [" HIT_AND_END "]}], \"ColorProjectiles\": {\"Green\": \"A\"}}",
            "\"A\" is a Blue projectile, not Green"},
        BadData{"DuplicateName",
                "{\"Projectiles\": [{\"Id\": \"A\", \"Color\": \"Blue\", \"DamageMultiplier\": 1, \"Speed\": 5, "
                "\"Size\": 0.2, \"Components\": [" HIT_AND_END "]}], \"Effects\": [{\"Id\": \"X\", \"Lifetime\": 1}, "
                "{\"Id\": \"X\", \"Lifetime\": 1}], \"ColorProjectiles\": {}}",
                "used twice"},
        BadData{"SplitIntoItself",
                SHOT("{\"Type\": \"BulletSpawnBulletWhenAttack\", \"Bullets\": [{\"Angle\": 10, \"Bullet\": \"A\"}]}"),
                "\"A\" spawns itself again (A -> A)"},
        BadData{
            "BounceIntoASplitIntoTheBounce",
            "{\"Projectiles\": [{\"Id\": \"A\", \"Color\": \"Blue\", \"DamageMultiplier\": 1, \"Speed\": 5, "
            "\"Size\": 0.2, \"Components\": [{\"Type\": \"BulletSpawnBulletWhenReflect\", \"spawnBullet\": \"B\"}, "
            HIT_AND_END "]}, {\"Id\": \"B\", \"Color\": \"Blue\", \"DamageMultiplier\": 1, \"Speed\": 5, "
            "\"Size\": 0.2, \"Components\": [{\"Type\": \"BulletSpawnBulletWhenAttack\", \"Bullets\": "
            "[{\"Angle\": 10, \"Bullet\": \"A\"}]}, " HIT_AND_END "]}], \"ColorProjectiles\": {}}",
            "\"A\" spawns itself again (A -> B -> A)"},
        BadData{"NotJson", "{\"Projectiles\": [", "invalid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef SHOT
#undef HIT_AND_END

}  // namespace
