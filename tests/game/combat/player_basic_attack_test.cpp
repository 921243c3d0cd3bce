/*
 * Fires the player's basic attack through the real turn cycle and checks when shots leave, whom
 * they aim at and what happens as the stack runs out. BasicAttackScene supplies the battle, the
 * attack component and a count of final attacks; helpers set the stack during the player phase and
 * move on to the attack phase, where it is spent one shot at a time. ShotLog has to step frame by
 * frame, since a shot's time and target are those of the frame in which it is first seen. The
 * projectiles stay where they are made and hit nothing, so monsters lose hit points only when a
 * test hits them.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/presentation/hero_effects.h"
#include "tests/game/combat/player_attack_test_scene.h"

using combat_test::CombatScene;
using combat_test::kDt;
using combat_test::ShotLog;
using combat_test::Walker;
using game::Monster;
using game::PlayerBasicAttack;
using game::Turn;

namespace {

// The callback given to the attack captures this to count final attacks, so the struct must stay
// at the address where it was built. The short enemy phase brings each test to the player phase
// quickly.
struct BasicAttackScene {
    CombatScene c{combat_test::EnemyPhasesOf(0.5f)};
    PlayerBasicAttack* attack = nullptr;
    int finalAttacks = 0;
    ShotLog log;

    BasicAttackScene() {
        // Templates are registered before the attack that names them is configured.
        combat_test::RegisterShot(c.E());
        // The burst the game shows when the stack is spent.
        game::RegisterHeroEffectTemplates(c.E(), {0, -1});
        engine::Object& anchor = c.E().CreateObject("anchor");
        // One unit below the lower edge of the board, which is at y = 0.
        anchor.SetPosition({0, -1});
        attack = &c.E().CreateObject("basic").AddComponentWith<PlayerBasicAttack>([&](PlayerBasicAttack& a) {
            a.Configure({anchor.Handle(), combat_test::kShot, game::kAttackEndVfxTemplate, [this] { ++finalAttacks; }});
        });
    }
    int EndEffects() { return c.scene.Copies(game::kAttackEndVfxTemplate); }
};

}  // namespace

struct PeriodCase {
    int stack;
    float period;
};

class BasicAttackPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(BasicAttackPeriod, FiresAStackInOneToThreeSeconds) {
    EXPECT_NEAR(PlayerBasicAttack::AttackPeriod(GetParam().stack), GetParam().period, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, BasicAttackPeriod,
                         ::testing::Values(PeriodCase{1, 1.0f}, PeriodCase{2, 0.5f}, PeriodCase{10, 0.1f},
                                           PeriodCase{20, 0.0801f}, PeriodCase{50, 0.04796f},
                                           PeriodCase{100, 0.03f}, PeriodCase{400, 0.0075f}),
                         [](const auto& i) { return "Stack" + std::to_string(i.param.stack); });

// The starting stack of 10 sets the spacing to 0.1 s, and it stays there while the stack shrinks.
// Only the last shot breaks the rhythm, to leave room for the final attack.
TEST(BasicAttack, TenShotsLeaveATenthOfASecondApartAndTheLastHalfASecondAfterTheNinth) {
    BasicAttackScene s;
    s.c.Spawn(Walker(), {0, 3});
    combat_test::ToAttackPhaseWithStack(s.c, 10);
    // Minus one means not seen yet. Each then keeps the number of shots logged in the first frame
    // its event was noticed; a shot made in that same frame is already included, because the log
    // collects before the check.
    int finalAtShot = -1, endAtShot = -1;
    for (int i = 0; i < 120 && s.log.shots.size() < 10; ++i) {
        s.log.Run(s.c, 1);
        if (finalAtShot < 0 && s.finalAttacks > 0) finalAtShot = int(s.log.shots.size());
        if (endAtShot < 0 && s.EndEffects() > 0) endAtShot = int(s.log.shots.size());
    }
    ASSERT_EQ(s.log.shots.size(), 10u);
    // Covers the eight gaps between the first nine shots; the ninth gap, before the last shot, is
    // checked on its own.
    for (size_t k = 1; k < 9; ++k)
        EXPECT_NEAR(s.log.shots[k].at - s.log.shots[k - 1].at, 0.1, kDt + 1e-4) << k;
    // The excess time carries over, so the first nine shots span 0.8 s, whatever each frame's rounding.
    EXPECT_NEAR(s.log.shots[8].at - s.log.shots[0].at, 0.8, kDt + 1e-4);
    EXPECT_NEAR(s.log.shots[9].at - s.log.shots[8].at, 0.5, kDt + 1e-4);
    EXPECT_EQ(finalAtShot, 9);  // the final attack plays with the ninth shot
    EXPECT_EQ(s.finalAttacks, 1);
    EXPECT_EQ(endAtShot, 10);
    EXPECT_EQ(s.EndEffects(), 1);
    EXPECT_EQ(s.c.Model()->basicAttackStack, 0);
}

// The only shot is both first and last: it waits its normal period of 1 s, not the half second of
// a last shot, and no ninth-shot moment exists for the final attack to play at. The closing burst
// still appears.
TEST(BasicAttack, AStackOfOneFiresAfterASecondWithoutTheFinalAttack) {
    BasicAttackScene s;
    s.c.Spawn(Walker(), {0, 3});
    combat_test::ToAttackPhaseWithStack(s.c, 1);
    const double start = s.c.Now();
    s.log.Run(s.c, 70);
    ASSERT_EQ(s.log.shots.size(), 1u);
    EXPECT_NEAR(s.log.shots[0].at - start, 1.0, kDt + 1e-4);
    EXPECT_EQ(s.finalAttacks, 0);
    EXPECT_EQ(s.EndEffects(), 1);
}

TEST(BasicAttack, AGrowingStackStartsTheSpacingAfresh) {
    BasicAttackScene s;
    s.c.Spawn(Walker(), {0, 3});
    combat_test::ToAttackPhaseWithStack(s.c, 4);  // 0.25 s apart
    while (s.log.shots.empty()) s.log.Run(s.c, 1);
    ASSERT_EQ(s.c.Model()->basicAttackStack, 3);
    // Lets 0.05 s of the old spacing pass. Were that time kept after the stack grows, the next
    // shot would come about 0.06 s later instead of 0.11 s, well outside the tolerance.
    s.log.Run(s.c, 3);
    s.c.Model()->basicAttackStack = 9;  // more trails arrived: 1/9 s apart from now on
    const double grown = s.c.Now();
    while (s.log.shots.size() < 3) s.log.Run(s.c, 1);
    EXPECT_NEAR(s.log.shots[1].at - grown, 1.0 / 9.0, kDt + 1e-4);
    EXPECT_NEAR(s.log.shots[2].at - s.log.shots[1].at, 1.0 / 9.0, kDt + 1e-4);
}

TEST(BasicAttack, ShotsGoToTheLowestMonsterNotBookedToDie) {
    BasicAttackScene s;
    // Spawned neither from low to high nor from high to low, so picking by place in the live list
    // would choose the wrong monster for one of the two shots.
    Monster* high = s.c.Spawn(Walker(), {1, 3.0f});
    Monster* low = s.c.Spawn(Walker(), {-1, 1.0f});
    Monster* middle = s.c.Spawn(Walker(), {0, 2.0f});
    combat_test::ToAttackPhaseWithStack(s.c, 3);
    // A stack of 3 fires every third of a second, that is every 20 frames.
    s.log.Run(s.c, 20);
    ASSERT_GE(s.log.shots.size(), 1u);
    EXPECT_EQ(s.log.shots[0].target, low);
    // Books all 10 hit points without a hit: the monster is alive and still the lowest, but is
    // passed over.
    low->ReserveAttack(10, nullptr);
    s.log.Run(s.c, 25);
    ASSERT_GE(s.log.shots.size(), 2u);
    EXPECT_EQ(s.log.shots[1].target, middle);
    (void)high;
}

TEST(BasicAttack, WhenAllAreBookedToDieTheFarthestIsAimedAtAndHeldUntilTheStackIsEmpty) {
    BasicAttackScene s;
    Monster* low = s.c.Spawn(Walker(), {-1, 1.0f});
    Monster* far = s.c.Spawn(Walker(), {1, 3.0f});
    // Booked without a holder, so any object found in ReservedObjs later is the attack's own hold.
    low->ReserveAttack(10, nullptr);
    far->ReserveAttack(10, nullptr);
    // Different amounts, so the experience gained tells which monster was released.
    low->Exp = 3;
    far->Exp = 5;
    combat_test::ToAttackPhaseWithStack(s.c, 3);
    // The hold is taken in the first frame of the phase, well before the first shot leaves.
    s.log.Run(s.c, 1);
    EXPECT_EQ(s.attack->ReservedMonster(), far);
    EXPECT_EQ(far->ReservedObjs.size(), 1u);
    s.log.Run(s.c, 20);
    ASSERT_GE(s.log.shots.size(), 1u);
    for (auto& shot : s.log.shots) EXPECT_EQ(shot.target, far);
    // Held while it lives, even with its hit points booked away: it stays in place as the fall-back.
    EXPECT_TRUE(far->GetObject().ActiveSelf());
    EXPECT_EQ(s.c.Model()->ExpModel().Exp(), 0);

    // Its hit points run out while the stack is still being fired: a dead monster is no target, so
    // the hold moves to the farthest live one and the dead one is released at once.
    const size_t before = s.log.shots.size();
    // The hold keeps the dead monster from being released inside Hit; it goes only when the
    // attack's next frame lets go of it.
    far->Hit(10);
    s.log.Run(s.c, 1);
    EXPECT_EQ(s.attack->ReservedMonster(), low);
    EXPECT_FALSE(far->GetObject().ActiveSelf());
    EXPECT_EQ(s.c.Model()->ExpModel().Exp(), 5);
    // One second is enough for the two shots left, a third of a second and then half a second
    // apart.
    s.log.Run(s.c, 60);
    ASSERT_GT(s.log.shots.size(), before) << "the stack still had shots to fire";
    for (size_t i = before; i < s.log.shots.size(); ++i) EXPECT_EQ(s.log.shots[i].target, low);
    // The stack is spent: the hold is given back; the monster lives on with its own booking.
    ASSERT_GE(s.c.RunUntil([&] { return s.c.Model()->basicAttackStack == 0; }), 0);
    // The hold is given back in a frame after the stack reaches 0, not together with the last
    // shot.
    s.c.Run(2);
    EXPECT_EQ(s.attack->ReservedMonster(), nullptr);
    EXPECT_TRUE(low->ReservedObjs.empty()) << "the hold is the only booking made by an object";
    EXPECT_TRUE(low->GetObject().ActiveSelf());
}

TEST(BasicAttack, WithNoMonsterTheStackIsSpentWithoutProjectiles) {
    BasicAttackScene s;
    combat_test::ToAttackPhaseWithStack(s.c, 3);
    ASSERT_GE(s.c.RunUntil([&] { return s.c.Model()->basicAttackStack == 0; }, 600), 0);
    // A single look at the end is enough, because a projectile, had one been made, would still be
    // where it was created.
    s.log.Collect(s.c.E(), s.c.Now());
    EXPECT_TRUE(s.log.shots.empty());
    EXPECT_EQ(s.EndEffects(), 1);
}

TEST(BasicAttack, NothingIsFiredOutsideTheAttackAndFeverPhases) {
    BasicAttackScene s;
    s.c.Spawn(Walker(), {0, 3});
    // At a stack of 5 a shot would be due every 0.2 s, so the three seconds run below would have
    // shown several.
    s.c.Model()->basicAttackStack = 5;  // arrives during the enemy phase
    s.log.Run(s.c, 60);
    ASSERT_GE(s.c.RunUntil([&] { return s.c.Turn() == Turn::Player; }), 0);
    // No touch is made, so these two seconds stay within the player phase.
    s.log.Run(s.c, 120);
    EXPECT_TRUE(s.log.shots.empty());
    EXPECT_EQ(s.c.Model()->basicAttackStack, 5);
    EXPECT_EQ(s.attack->ReservedMonster(), nullptr);
}

TEST(BasicAttack, FiresDuringAFeverToo) {
    BasicAttackScene s;
    s.c.Spawn(Walker(), {0, 3});
    combat_test::ToFeverPhase(s.c);
    // Set after the fever has begun; two shots half a second apart fit into the 60 frames that
    // follow.
    s.c.Model()->basicAttackStack = 2;  // chains during the fever add to the stack
    s.log.Run(s.c, 60);
    EXPECT_EQ(s.c.Turn(), Turn::Fever);
    EXPECT_EQ(s.log.shots.size(), 2u);
}
