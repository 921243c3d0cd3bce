/*
 * Tests the blast of an explosion: whom it reaches, how much it hurts, when it strikes and when it
 * goes away. Each test registers a small "Blast" template in its own world, places monsters by
 * hand, instantiates the template at the origin and runs frames. Instantiating alone hurts no one,
 * so a frame must pass before hit points are checked. Where no basic attack is set, a multiplier
 * of 1 costs a monster 10 hit points.
 */
#include <gtest/gtest.h>

#include "game/combat/explosion.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::kExactDt;
using bullet_test::World;
using engine::Vec2;
using game::CellColor;
using game::Explosion;
using game::Monster;

struct BlastSettings {
    float damageMultiplier = 1.0f;
    float destroyAfter = 0.5f;
    float range = 1.0f;
    CellColor color = CellColor::Normal;
};

void RegisterBlast(World& w, const BlastSettings& s) {
    // The settings are captured by value because this function runs later, at Instantiate, when
    // the temporary a test passed in is already gone.
    w.e.RegisterTemplate("Blast", [s](engine::Object& root) {
        engine::Object& visual = root.GetEngine().CreateObject("Ring", &root);
        root.AddComponentWith<Explosion>([&](Explosion& x) {
            x.damageMultiplier = s.damageMultiplier;
            x.destroyAfter = s.destroyAfter;
            x.range = s.range;
            x.Color = s.color;
            x.scaleTm = visual.Handle();
        });
    });
}

TEST(Explosion, ReachesMonstersCloserThanItsBuffedRangePlusTheirSizeAndScalesItsVisual) {
    World w;
    // The buff of 50 percent widens the range of 1 to 1.5, and a monster's size is added to that.
    // It is booked under yellow, so the blast must be yellow too.
    w.Buffs().ScalePercent[CellColor::Yellow] = 50;
    RegisterBlast(w, {1.0f, 0.5f, 1.0f, CellColor::Yellow});
    Monster& inside = w.AddMonster({1.6f, 0.0f}, 100, 0.2f);   // 1.6 < 1.5 + 0.2
    Monster& edge = w.AddMonster({0.0f, -1.75f}, 100, 0.25f);  // 1.75 is not below 1.75
    Monster& outside = w.AddMonster({0.0f, 1.8f}, 100, 0.25f);
    Monster& diagonal = w.AddMonster({1.2f, 1.2f}, 100, 0.1f);  // 1.697 < 1.6
    engine::Object& blast = w.e.Instantiate("Blast", {0, 0});
    w.Frame();
    EXPECT_EQ(inside.CurHp, 90);
    EXPECT_EQ(edge.CurHp, 100);
    EXPECT_EQ(outside.CurHp, 100);
    EXPECT_EQ(diagonal.CurHp, 100);
    // The visual takes the buffed range as its scale, without the monster sizes, which differ from
    // target to target.
    EXPECT_EQ(blast.Find("Ring")->LocalScale(), (Vec2{1.5f, 1.5f}));
}

struct DamageCase {
    const char* name;
    float multiplier;
    int attackBasic;
    int attackPercent;
    int expected;
};

class ExplosionDamage : public ::testing::TestWithParam<DamageCase> {};

// The share is multiplier times basic attack times the colour's buff, with the fraction dropped.
// Half of 5 is 2.5 and costs 2; a buff of 20 percent makes it 3. A basic attack of 9 at minus 50
// percent gives 4.5 and costs 4.
TEST_P(ExplosionDamage, IsTheShareOfTheBasicAttackWithTheColourBuffTruncated) {
    const DamageCase& c = GetParam();
    World w;
    w.model->playerAttackBasic = c.attackBasic;
    w.Buffs().AttackPercent[CellColor::Blue] = c.attackPercent;
    // If the blast read this buff by mistake, HalfOfFive would cost 27 instead of 2.
    w.Buffs().AttackPercent[CellColor::Normal] = 1000;  // not the blast's colour
    RegisterBlast(w, {c.multiplier, 0.5f, 2.0f, CellColor::Blue});
    Monster& a = w.AddMonster({0.5f, 0}, 100);
    Monster& b = w.AddMonster({-0.5f, 0.5f}, 100);
    w.e.Instantiate("Blast", {0, 0});
    w.Frame();
    EXPECT_EQ(a.CurHp, 100 - c.expected);
    EXPECT_EQ(b.CurHp, 100 - c.expected);
}

INSTANTIATE_TEST_SUITE_P(Damage, ExplosionDamage,
                         ::testing::Values(DamageCase{"HalfOfFive", 0.5f, 5, 0, 2},
                                           DamageCase{"DoubleOfTen", 2.0f, 10, 0, 20},
                                           DamageCase{"WithAColourBuff", 0.5f, 5, 20, 3},
                                           DamageCase{"NegativeBuffStillTruncates", 1.0f, 9, -50, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Explosion, BlastsOnceWhenItFirstRunsThenRemovesItselfAfterItsTime) {
    World w;
    RegisterBlast(w, {1.0f, 0.25f, 1.0f, CellColor::Normal});
    Monster& m = w.AddMonster({0.5f, 0}, 100);
    // Held weakly, so it turns false once the engine has destroyed the blast and can be tested
    // without touching a dead object.
    engine::Weak<engine::Object> blast = w.e.Instantiate("Blast", {0, 0}).Handle();
    EXPECT_EQ(m.CurHp, 100);  // nothing until it runs
    w.Frame(kExactDt);
    EXPECT_EQ(m.CurHp, 90);
    // The wait of 0.25 seconds is four frames of 1/16, counted after the frame that blasted. Three
    // of them leave the object alive and the fourth removes it.
    w.Frames(3, kExactDt);
    EXPECT_TRUE(blast);
    EXPECT_EQ(m.CurHp, 90);
    w.Frame(kExactDt);
    EXPECT_FALSE(blast);
}

TEST(Explosion, EveryoneInReachIsFoundBeforeAnyoneIsHurt) {
    World w;
    RegisterBlast(w, {1.0f, 0.5f, 1.0f, CellColor::Normal});
    // The first dies and leaves the live list in the blast; the others must still be hit once.
    Monster& weak = w.AddMonster({0.1f, 0}, 5);
    Monster& second = w.AddMonster({0.2f, 0}, 100);
    Monster& third = w.AddMonster({0.3f, 0}, 100);
    w.e.Instantiate("Blast", {0, 0});
    w.Frame();
    EXPECT_EQ(weak.CurHp, 0);
    // The dead monster's object is switched off, not destroyed, so the reference can still be read
    // here.
    EXPECT_FALSE(weak.GetObject().ActiveSelf());
    EXPECT_EQ(second.CurHp, 90);
    EXPECT_EQ(third.CurHp, 90);
    EXPECT_EQ(w.model->KillCount, 1);
}

}  // namespace
