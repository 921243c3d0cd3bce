/*
 * Drives a colour attack through a small battle, frame by frame, and checks when it shoots, at
 * whom, and how much energy that costs. A test spawns monsters, brings the scene to a turn phase,
 * sets the energy and then runs frames while the log notes the target and time of the shots.
 * Setting the energy last keeps the first shot inside the logged frames; one test sets it early on
 * purpose, to show that other phases hold fire. The rounding of the needed amount is checked
 * apart, in a table that uses no scene.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "tests/game/combat/player_attack_test_scene.h"

using combat_test::CombatScene;
using combat_test::kDt;
using combat_test::ShotLog;
using combat_test::Walker;
using game::CellColor;
using game::ColorAttack;
using game::Monster;
using game::Turn;

namespace {

struct ColorAttackScene {
    CombatScene c{combat_test::EnemyPhasesOf(0.5f)};
    ColorAttack* attack = nullptr;
    engine::Animator* widget = nullptr;
    ShotLog log;

    // The gauge that animates is a child of the object handed to the attack, so the attack has to
    // reach its Animator through that parent. The anchor lies at (0, -1), below where the tests
    // put their monsters.
    explicit ColorAttackScene(CellColor color = CellColor::Blue) {
        combat_test::RegisterShot(c.E());
        engine::Object& ui = c.E().CreateObject("ui");
        engine::Object& gauge = c.E().CreateObject("gauge", &ui);
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddTrigger("Attack");
        auto& layer = controller->AddLayer("Base");
        layer.AddState("Idle", "");
        layer.AddState("Fire", "");
        layer.AddTransition("Idle", "Fire").When("Attack");
        widget = &gauge.AddComponent<engine::Animator>(controller);
        engine::Object& anchor = c.E().CreateObject("anchor");
        anchor.SetPosition({0, -1});
        attack = &c.E().CreateObject("color").AddComponentWith<ColorAttack>([&](ColorAttack& a) {
            a.Configure({ui.Handle(), anchor.Handle(), combat_test::kShot, color});
        });
    }
    // Looks the energy up by the attack's own colour, so it can be used once the constructor has
    // set the attack, and the model must hold an entry for that colour.
    game::ColorEnergy& Energy() { return *c.Model()->EnergyOf(attack->Color()); }
    game::BuffModel& Buffs() { return c.Model()->BuffModel(); }
    // An attack phase that lasts: the stack is never fired, as no basic attack is in the scene.
    void ToAttackPhase() { combat_test::ToAttackPhaseWithStack(c, 1); }
};

}  // namespace

struct NeededCase {
    int maxValue;
    int percent;
    int needed;
};

class ColorAttackNeeded : public ::testing::TestWithParam<NeededCase> {};

TEST_P(ColorAttackNeeded, IsTheBuffedAmountRoundedHalfToEven) {
    EXPECT_EQ(ColorAttack::NeededAmount(GetParam().maxValue, GetParam().percent), GetParam().needed);
}

// Halves go to the even neighbour: 10 at -25 percent is 7.5 and gives 8, 10 at -15 is 8.5 and
// gives 8 too, 13 at -50 is 6.5 and gives 6. Other fractions go to the nearest, so 18 at +10,
// which is 19.8, gives 20.
INSTANTIATE_TEST_SUITE_P(Table, ColorAttackNeeded,
                         ::testing::Values(NeededCase{10, -25, 8}, NeededCase{10, -15, 8},
                                           NeededCase{10, 0, 10}, NeededCase{15, -50, 8},
                                           NeededCase{13, -50, 6}, NeededCase{18, 10, 20},
                                           NeededCase{10, -5, 10}, NeededCase{14, -25, 10},
                                           // At the int limits the need stops there rather than wrap.
                                           NeededCase{2147483647, 0, 2147483647},
                                           NeededCase{2147483647, 100, 2147483647},
                                           NeededCase{1000000, 2147483647, 2147483647}),
                         [](const auto& i) {
                             // A test name cannot hold a minus sign, so the sign is spelled out
                             // and the absolute value follows it.
                             return "Max" + std::to_string(i.param.maxValue) +
                                    (i.param.percent < 0 ? "Minus" : "Plus") +
                                    std::to_string(std::abs(i.param.percent));
                         });

TEST(ColorAttack, OneFiringSendsOnePlusShootCountShotsAFifthOfASecondApartRoundTheTargets) {
    ColorAttackScene s;
    // The farther monster is spawned first, so the expected order low, high, low cannot come from
    // the spawn order. With two targets for three shots, the third goes back to the first target.
    Monster* high = s.c.Spawn(Walker(), {1, 3.0f});
    Monster* low = s.c.Spawn(Walker(), {-1, 1.0f});
    s.Buffs().ShootCount[CellColor::Blue] = 2;
    s.ToAttackPhase();
    s.Energy().CurValue = s.Energy().MaxValue;
    s.log.Run(s.c, 40);
    ASSERT_EQ(s.log.shots.size(), 3u);
    EXPECT_EQ(s.log.shots[0].target, low);
    EXPECT_EQ(s.log.shots[1].target, high);
    EXPECT_EQ(s.log.shots[2].target, low);
    // Shots can leave only on a frame, so the gap may be off by one frame length.
    EXPECT_NEAR(s.log.shots[1].at - s.log.shots[0].at, 0.2, kDt + 1e-4);
    EXPECT_NEAR(s.log.shots[2].at - s.log.shots[1].at, 0.2, kDt + 1e-4);
    EXPECT_EQ(s.Energy().CurValue, 0);
    EXPECT_TRUE(s.widget->IsInState("Fire"));
}

TEST(ColorAttack, EnergyForTwoFiringsFiresTwiceACoolDownApartAndKeepsTheRest) {
    ColorAttackScene s;
    s.c.Spawn(Walker(), {0, 2.0f});
    s.Energy().MaxValue = 10;
    s.Buffs().RequiredGaugePercent[CellColor::Blue] = -25;  // needs 8
    s.ToAttackPhase();
    // Two firings at 8 take 16 of the 19, and the 3 left are too few for a third, although the 60
    // frames would leave time for one.
    s.Energy().CurValue = 19;
    s.log.Run(s.c, 60);
    ASSERT_EQ(s.log.shots.size(), 2u);
    EXPECT_NEAR(s.log.shots[1].at - s.log.shots[0].at, 0.35, kDt + 1e-4);
    EXPECT_EQ(s.Energy().CurValue, 3);
}

TEST(ColorAttack, NeverFiresWhileEveryMonsterIsBookedToDie) {
    ColorAttackScene s;
    Monster* a = s.c.Spawn(Walker(), {0, 2.0f});
    Monster* b = s.c.Spawn(Walker(), {1, 2.5f});
    // Bookings of 10 and 12 cover the hit points of both monsters, which leaves no target. Energy
    // stays at 100 meanwhile, so waiting for a target costs nothing.
    a->ReserveAttack(10, nullptr);
    b->ReserveAttack(12, nullptr);
    s.ToAttackPhase();
    s.Energy().CurValue = 100;
    s.log.Run(s.c, 60);
    EXPECT_TRUE(s.log.shots.empty());
    EXPECT_EQ(s.Energy().CurValue, 100);
    // 12 less 3 leaves 9 booked on b, one short of killing it, while a keeps its full 10. The very
    // next frame shoots, so no cool-down was started by the wait.
    b->ReleaseReserve(nullptr, 3);  // b is no longer certain to die
    s.log.Run(s.c, 1);
    ASSERT_EQ(s.log.shots.size(), 1u);
    EXPECT_EQ(s.log.shots[0].target, b);
}

TEST(ColorAttack, OutsideTheAttackAndFeverPhasesItNeitherFiresNorCoolsDown) {
    ColorAttackScene s;
    s.c.Spawn(Walker(), {0, 2.0f});
    s.c.Model()->basicAttackStack = 0;
    // Far more than a firing needs, so energy cannot be the reason for the silence in the enemy
    // and player phases.
    s.Energy().CurValue = 1000;
    s.log.Run(s.c, 60);  // enemy phase
    ASSERT_GE(s.c.RunUntil([&] { return s.c.Turn() == Turn::Player; }), 0);
    s.log.Run(s.c, 60);
    EXPECT_TRUE(s.log.shots.empty());
    s.ToAttackPhase();
    s.log.Run(s.c, 1);
    ASSERT_EQ(s.log.shots.size(), 1u);
    const float coolDown = s.attack->CoolDown();
    EXPECT_NEAR(coolDown, ColorAttack::kCoolDown, 1e-6);
    // Out of the attack phase (the stack spent), the cool-down holds where it was.
    s.c.Model()->basicAttackStack = 0;
    ASSERT_GE(s.c.RunUntil([&] { return s.c.Turn() == Turn::Enemy; }), 0);
    // Half a second is longer than the cool-down of 0.35, so it would have run out here if it were
    // still counting.
    s.log.Run(s.c, 30);
    EXPECT_FLOAT_EQ(s.attack->CoolDown(), coolDown);
    EXPECT_EQ(s.log.shots.size(), 1u);
}

TEST(ColorAttack, WithTooLittleEnergyNothingIsFired) {
    ColorAttackScene s;
    s.c.Spawn(Walker(), {0, 2.0f});
    s.ToAttackPhase();
    s.Energy().CurValue = s.Energy().MaxValue - 1;
    s.log.Run(s.c, 60);
    EXPECT_TRUE(s.log.shots.empty());
    // Exactly the maximum is enough, as no percentage is set: the comparison includes the limit.
    s.Energy().CurValue += 1;
    s.log.Run(s.c, 1);
    EXPECT_EQ(s.log.shots.size(), 1u);
}

TEST(ColorAttack, TheShotsOfAFiringOutliveTheAttackPhase) {
    ColorAttackScene s;
    s.c.Spawn(Walker(), {0, 2.0f});
    s.Buffs().ShootCount[CellColor::Blue] = 3;
    s.ToAttackPhase();
    // Enough for a single firing, so the four shots counted below are its first one and the three
    // extra ones, due about 0.2, 0.4 and 0.6 seconds later.
    s.Energy().CurValue = s.Energy().MaxValue;
    s.log.Run(s.c, 1);
    s.c.Model()->basicAttackStack = 0;  // the phase ends right after the first shot
    s.log.Run(s.c, 60);
    EXPECT_NE(s.c.Turn(), Turn::PlayerAttack);
    EXPECT_EQ(s.log.shots.size(), 4u);
}

TEST(ColorAttack, FiresDuringAFeverToo) {
    ColorAttackScene s;
    s.c.Spawn(Walker(), {0, 2.0f});
    combat_test::ToFeverPhase(s.c);
    s.Energy().CurValue = s.Energy().MaxValue;
    s.log.Run(s.c, 1);
    EXPECT_EQ(s.c.Turn(), Turn::Fever);
    EXPECT_EQ(s.log.shots.size(), 1u);
}
