/*
 * Exercises monsters inside a headless battle: hit points, damage bookings, pooling, walking,
 * striking, slows and drawing order. Each test builds its own CombatScene, spawns monsters from a
 * Walker template adjusted to the case, then either calls the monster directly or steps whole
 * frames, and reads the result back from the monster, the battle model or the pool. Hits and
 * bookings meet at death: a monster with no hit points left goes back to its pool only once no
 * live object holds a booking on it. The default enemy phase of 100 s keeps monsters acting
 * throughout; tests about phase changes ask for a short one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "tests/game/combat/monster_test_scene.h"

using combat_test::CombatScene;
using combat_test::kDt;
using combat_test::Walker;
using game::Monster;
using game::Turn;

namespace {

// One report from the model's OnDamage event: the number shown and the place it is shown at.
struct Damage {
    int value;
    engine::Vec2 at;
};

// Records the damage numbers reported while it lives. Declare it after the scene, so that it
// unsubscribes before the model it refers to is destroyed, and after any hits the test doesn't
// want to count.
class DamageLog {
  public:
    explicit DamageLog(game::BattleModel& m) : model(m) {
        token = model.OnDamage.Subscribe([this](int v, engine::Vec2 p) { Lines.push_back({v, p}); });
    }
    ~DamageLog() { model.OnDamage.Unsubscribe(token); }
    // The subscribed callback captures this, so a copy would share the token and unsubscribe it
    // twice.
    DamageLog(const DamageLog&) = delete;
    DamageLog& operator=(const DamageLog&) = delete;
    std::vector<Damage> Lines;

  private:
    game::BattleModel& model;
    int token = 0;
};

// Compares pointers only and never reads through m, so it can be asked about a monster that has
// already gone back to its pool.
bool Listed(const Monster* m) {
    auto& live = CombatScene::Live();
    return std::find(live.begin(), live.end(), m) != live.end();
}

engine::Object* Bar(Monster* m) {
    return m->GetObject().Find(game::monster_parts::kHpBar);
}
// Reads through the result of Bar, so the monster must have a bar, shown or hidden.
engine::Object* Fill(Monster* m) {
    return Bar(m)->Find(game::monster_parts::kHpBarFill);
}

engine::Animator* AnimatorOf(Monster* m) {
    return m->GetObject().GetComponent<engine::Animator>();
}

}  // namespace

// --- hit points

struct MaxHpCase {
    float multiplier;
    int basic;
    // Both the maximum and the starting hit points, since a monster spawns at full health.
    int expected;
};

class MonsterMaxHp : public ::testing::TestWithParam<MaxHpCase> {};

TEST_P(MonsterMaxHp, IsTheMultiplierTimesTheBasicHitPointsTruncated) {
    CombatScene c;
    auto t = Walker();
    t.MaxHpBasic = GetParam().basic;
    Monster* m = c.Spawn(t, {0, 2}, GetParam().multiplier);
    EXPECT_EQ(m->MaxHp(), GetParam().expected);
    EXPECT_EQ(m->CurHp, GetParam().expected);
}

// The product is cut, not rounded: 1.5 * 5 = 7.5 gives 7 and 0.99 * 10 = 9.9 gives 9. The last
// row's product is 10,000,000,000, which no int can hold.
INSTANTIATE_TEST_SUITE_P(Table, MonsterMaxHp,
                         ::testing::Values(MaxHpCase{1.5f, 5, 7}, MaxHpCase{1.0f, 5, 5},
                                           MaxHpCase{1.1f, 10, 11}, MaxHpCase{0.99f, 10, 9},
                                           MaxHpCase{2.5f, 3, 7},
                                           // Past the int range the hit points stop at its limit.
                                           MaxHpCase{1000.0f, 10000000, 2147483647}),
                         [](const auto& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // multiplier is written in hundredths: 1.5 and 5 become "x150of5".
                             // Two rows that give the same name would clash.
                             return "x" + std::to_string(int(i.param.multiplier * 100)) + "of" +
                                    std::to_string(i.param.basic);
                         });

// No frame runs between the hit and the checks, so everything a kill brings about must happen
// inside Hit itself when nobody holds a booking.
TEST(MonsterHit, AKillWithNoBookingReleasesAtOnceWithExperienceKillEffectAndPool) {
    CombatScene c;
    // An empty template is enough: the test only counts how many copies of it were made.
    c.E().RegisterTemplate("death", [](engine::Object&) {});
    auto t = Walker();
    t.MaxHpBasic = 2;
    t.destroyVfx = "death";
    Monster* m = c.Spawn(t, {0.5f, 2});
    m->Exp = 4;
    DamageLog log(*c.Model());
    const int killsBefore = c.Model()->KillCount;

    m->Hit(3);

    EXPECT_EQ(m->CurHp, 0);
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(log.Lines[0].value, 3);  // the damage asked for, not the 2 lost
    // The number may appear up to 0.2 away from the monster; the extra 1e-5 absorbs float
    // rounding.
    EXPECT_LE(engine::Vec2::Distance(log.Lines[0].at, {0.5f, 2}), 0.2f + 1e-5f);
    EXPECT_EQ(c.Model()->ExpModel().Exp(), 4);
    EXPECT_EQ(c.Model()->KillCount, killsBefore + 1);
    EXPECT_EQ(c.scene.Copies("death"), 1);
    EXPECT_FALSE(m->GetObject().ActiveSelf());
    EXPECT_FALSE(Listed(m));
    EXPECT_EQ(c.Container().FindPool(t.Id)->CountInactive(), 1);
}

TEST(MonsterHit, ADeadMonsterStillBookedIgnoresHitsAndShowsNoNumber) {
    CombatScene c;
    Monster* m = c.Spawn(Walker(), {0, 2});
    engine::Object& shot = c.E().CreateObject("shot");
    // Passing a holder is what keeps the monster listed after death; a booking made with a null
    // holder wouldn't.
    m->ReserveAttack(10, &shot);
    m->Hit(10);
    ASSERT_EQ(m->CurHp, 0);
    // Created after the killing hit, so that hit's own number isn't in the log.
    DamageLog log(*c.Model());
    m->Hit(5);
    m->Hit(-5);  // not even a heal brings it back
    EXPECT_EQ(m->CurHp, 0);
    EXPECT_TRUE(log.Lines.empty());
    EXPECT_TRUE(Listed(m));
}

// From 10 hit points: the heal of 4 changes nothing, 6 damage leaves 4, the heal of 2 gives 6, and
// the heal of 100 stops at 10. All four calls are reported, even the first one, which healed
// nothing.
TEST(MonsterHit, NegativeDamageHealsButNeverAboveMaxHp) {
    CombatScene c;
    Monster* m = c.Spawn(Walker(), {0, 2});
    DamageLog log(*c.Model());
    m->Hit(-4);
    EXPECT_EQ(m->CurHp, 10);
    m->Hit(6);
    m->Hit(-2);
    EXPECT_EQ(m->CurHp, 6);
    m->Hit(-100);
    EXPECT_EQ(m->CurHp, 10);
    ASSERT_EQ(log.Lines.size(), 4u);
    EXPECT_EQ(log.Lines[0].value, -4);
}

// Subtracting a huge negative damage from the hit points in plain int would overflow: 10 +
// 2147483647 is past the limit. A wrapped result would be negative and count as a kill.
TEST(MonsterHit, HitsAtTheIntLimitsNeitherWrapNorKillAHealedMonster) {
    CombatScene c;
    Monster* m = c.Spawn(Walker(), {0, 2});
    m->Hit(-2147483647);
    EXPECT_EQ(m->CurHp, 10);
    m->Hit(3);
    // The lowest int is written as a subtraction because 2147483648 doesn't fit an int literal. It
    // is also the one value whose negation overflows.
    m->Hit(-2147483647 - 1);
    EXPECT_EQ(m->CurHp, 10);
    m->Hit(2147483647);
    EXPECT_EQ(m->CurHp, 0);
}

TEST(MonsterHit, TheBarShowsAtTheFirstHitAndItsFillFollowsTheHitPointsLeft) {
    CombatScene c;
    auto hidden = Walker("hidden");
    auto shown = Walker("shown");
    shown.showHpBarOnSpawn = true;
    Monster* a = c.Spawn(hidden, {0, 2});
    Monster* b = c.Spawn(shown, {1, 2});
    EXPECT_FALSE(Bar(a)->ActiveSelf());
    EXPECT_TRUE(Bar(b)->ActiveSelf());
    a->Hit(3);
    EXPECT_TRUE(Bar(a)->ActiveSelf());
    // The fill is scaled by the share of hit points left, here (10 - 3) / 10, and along x only.
    EXPECT_FLOAT_EQ(Fill(a)->LocalScale().x, 0.7f);
    EXPECT_FLOAT_EQ(Fill(a)->LocalScale().y, 1.0f);
    // Taken again from its pool, the monster starts with a full, hidden bar.
    a->Hit(7);
    // The 7 damage took the last hit points and released the monster, so this spawn takes it from
    // the pool. The pointer check matters: a fresh copy would pass the checks below without
    // proving that the bar is reset.
    Monster* again = c.Container().Spawn("hidden", 1.0f);
    ASSERT_EQ(again, a);
    EXPECT_FALSE(Bar(a)->ActiveSelf());
    EXPECT_FLOAT_EQ(Fill(a)->LocalScale().x, 1.0f);
}

TEST(MonsterHit, TheHitFlashIsRedForAQuarterSecondThenTheSlowTintOrWhite) {
    CombatScene c;
    Monster* m = c.Spawn(Walker(), {0, 2});
    // The tint is read after a frame has run, here and after each change below.
    c.Run(1);
    EXPECT_EQ(m->Tint(), engine::Color::White());
    m->Hit(1);
    int redFrames = 0;
    // Thirty frames are twice the length of the flash, so the loop also sees it end.
    for (int i = 0; i < 30; ++i) {
        c.Run(1);
        if (m->Tint() == Monster::kHitColor) ++redFrames;
    }
    // A quarter second at 1/60 s a frame, give or take the frame where the countdown meets 0.
    EXPECT_GE(redFrames, 15);
    EXPECT_LE(redFrames, 16);
    EXPECT_EQ(m->Tint(), engine::Color::White());
    m->Slow(1);
    c.Run(1);
    EXPECT_EQ(m->Tint(), (engine::Color{0.7f, 0.5f, 1.0f, 1.0f}));
    m->Hit(1);
    c.Run(1);
    EXPECT_EQ(m->Tint(), Monster::kHitColor);  // the flash wins over the slow tint
}

// --- bookings

TEST(MonsterBooking, ReservedDeadWhenTheBookedDamageCoversTheHitPointsLeft) {
    CombatScene c;
    Monster* m = c.Spawn(Walker(), {0, 2});
    // Bookings add up against the hit points left: 9 of 10 isn't enough, 9 + 1 is. Giving back 4
    // leaves 6 booked, and the monster counts as a target again. No hit is made, so the hit points
    // stay at 10 throughout.
    m->ReserveAttack(9, nullptr);
    EXPECT_FALSE(m->ReservedDead());
    m->ReserveAttack(1, nullptr);
    EXPECT_TRUE(m->ReservedDead());
    EXPECT_TRUE(m->ReservedObjs.empty());  // no holder given, none kept
    m->ReleaseReserve(nullptr, 4);
    EXPECT_EQ(m->ReservedDamage, 6);
    EXPECT_FALSE(m->ReservedDead());
}

TEST(MonsterBooking, ADeadMonsterStaysListedUntilItsLastLiveBookingIsGivenBack) {
    CombatScene c;
    c.E().RegisterTemplate("death", [](engine::Object&) {});
    auto t = Walker();
    t.destroyVfx = "death";
    Monster* m = c.Spawn(t, {0, 2});
    m->Exp = 7;
    engine::Object& first = c.E().CreateObject("first");
    engine::Object& second = c.E().CreateObject("second");
    m->ReserveAttack(6, &first);
    m->ReserveAttack(6, &second);
    // It adds no damage either, so the single give-back by this holder further down is enough to
    // free the monster.
    m->ReserveAttack(0, &second);  // the same holder twice is held once
    EXPECT_EQ(m->ReservedObjs.size(), 2u);
    const int kills = c.Model()->KillCount;

    m->Hit(6);
    m->ReleaseReserve(&first, 6);
    // Only 4 hit points are left for these 6 damage, so the monster dies while the second holder's
    // booking is still open.
    m->Hit(6);
    ASSERT_EQ(m->CurHp, 0);
    c.Run(3);  // it keeps its frame steps meanwhile
    EXPECT_TRUE(Listed(m));
    EXPECT_TRUE(m->GetObject().ActiveSelf());
    EXPECT_EQ(c.Model()->KillCount, kills);
    EXPECT_EQ(c.Model()->ExpModel().Exp(), 0);
    EXPECT_EQ(c.scene.Copies("death"), 0);

    // The last holder lets go, and the call itself releases the dead monster: experience, kill
    // count and effect all arrive without another frame.
    m->ReleaseReserve(&second, 6);
    EXPECT_FALSE(Listed(m));
    EXPECT_EQ(c.Model()->KillCount, kills + 1);
    EXPECT_EQ(c.Model()->ExpModel().Exp(), 7);
    EXPECT_EQ(c.scene.Copies("death"), 1);
    // A stray give-back after the release must not release it a second time.
    m->ReleaseReserve(&second, 0);
    // A second release would count the kill twice and put the same monster into the pool twice, to
    // be handed out to two spawns.
    EXPECT_EQ(c.Model()->KillCount, kills + 1);
    EXPECT_EQ(c.Container().FindPool(t.Id)->CountInactive(), 1);
}

// Two holders book 5 each and the hit kills. Destroying one must neither free the monster early,
// while the other still holds, nor block it for good, since a destroyed object can't give its
// booking back.
TEST(MonsterBooking, ADestroyedHolderNoLongerHolds) {
    CombatScene c;
    Monster* m = c.Spawn(Walker(), {0, 2});
    engine::Object& gone = c.E().CreateObject("gone");
    engine::Object& live = c.E().CreateObject("live");
    m->ReserveAttack(5, &gone);
    m->ReserveAttack(5, &live);
    m->Hit(10);
    c.E().Destroy(&gone);
    c.Run(2);
    EXPECT_TRUE(Listed(m));  // the live holder still holds
    m->ReleaseReserve(&live, 5);
    EXPECT_FALSE(Listed(m));  // the destroyed one's booking was never given back, yet counts no more
}

// Nobody calls ReleaseReserve here, so the monster's own frame step has to notice that its last
// holder is gone.
TEST(MonsterBooking, ADeadMonsterWhoseOnlyHolderWasDestroyedIsReleasedInItsNextFrame) {
    CombatScene c;
    Monster* m = c.Spawn(Walker(), {0, 2});
    m->Exp = 3;
    engine::Object& gone = c.E().CreateObject("gone");
    m->ReserveAttack(10, &gone);
    m->Hit(10);
    c.E().Destroy(&gone);
    c.Run(1);  // the destruction lands at the end of this frame
    // A separate frame, because the holder still exists while the monster takes its step in the
    // one before.
    c.Run(1);
    EXPECT_FALSE(Listed(m));
    EXPECT_EQ(c.Model()->ExpModel().Exp(), 3);
}

// --- pools and the live list

TEST(MonsterPools, ReleasedMonstersAreHandedOutAgainAndListedAtTheEnd) {
    CombatScene c;
    auto t = Walker();
    Monster* a = c.Spawn(t, {0, 2});
    Monster* b = c.Spawn(t, {1, 2});
    Monster* other = c.Spawn(Walker("other"), {-1, 2});
    EXPECT_NE(a, b);
    EXPECT_EQ(CombatScene::Live(), (std::vector<Monster*>{a, b, other}));
    // Pooled monsters are children of the container's object, not roots of the scene.
    EXPECT_EQ(a->GetObject().Parent(), &c.Container().GetObject());
    EXPECT_EQ(c.Container().FindPool(t.Id)->CountAll(), 2);
    EXPECT_EQ(c.Container().FindPool("other")->CountAll(), 1);

    // A slow and a booking are left on the monster so that the checks after the respawn can show
    // they were cleared. The booking has no holder, so the hit still releases at once.
    a->Slow(3);
    a->ReserveAttack(2, nullptr);
    a->Hit(10);
    EXPECT_EQ(CombatScene::Live(), (std::vector<Monster*>{b, other}));
    // The multiplier of this spawn counts, not that of the first: 2 * 10 = 20 hit points.
    Monster* again = c.Spawn(t, {0, 3}, 2.0f);
    EXPECT_EQ(again, a);
    EXPECT_EQ(CombatScene::Live(), (std::vector<Monster*>{b, other, a}));
    EXPECT_EQ(a->CurHp, 20);
    EXPECT_EQ(a->ReservedDamage, 0);
    EXPECT_EQ(a->SlowTurn, 0);
    EXPECT_EQ(c.Container().FindPool(t.Id)->CountAll(), 2);  // no new copy
    EXPECT_EQ(c.Container().FindPool(t.Id)->CountInactive(), 0);
}

// Two ways to fail: an id that was never registered, and a registered template that carries no
// Monster. The frame run afterwards checks that neither failed spawn left an entry in the live
// list.
TEST(MonsterPools, AnUnknownTemplateIsAClearError) {
    CombatScene c;
    EXPECT_THROW(c.Container().Spawn("no such monster", 1.0f), std::runtime_error);
    c.E().RegisterTemplate("no monster", [](engine::Object&) {});
    EXPECT_THROW(c.Container().Spawn("no monster", 1.0f), std::runtime_error);
    c.Run(1);
    EXPECT_TRUE(CombatScene::Live().empty());
}

// --- walking and striking

TEST(MonsterWalk, WalksDownAtItsSpeedInTheEnemyPhaseAndStopsInTheAttackZone) {
    CombatScene c;
    auto t = Walker();
    // From 0.23 the monster passes 0.18 and 0.13 and reaches 0.08, where it stops; five more steps
    // would have taken it below the edge.
    t.MoveSpeed = 3.0f;  // 0.05 a frame
    Monster* m = c.Spawn(t, {0.4f, 0.23f});
    c.Run(1);
    EXPECT_NEAR(m->GetObject().Position().y, 0.18f, 1e-5);
    EXPECT_FLOAT_EQ(m->GetObject().Position().x, 0.4f);
    EXPECT_TRUE(AnimatorOf(m)->IsInState("Walk"));
    c.Run(1);
    c.Run(1);
    EXPECT_NEAR(m->GetObject().Position().y, 0.08f, 1e-5);
    // 0.08 is less than 0.1 above the bottom edge: no more walking.
    c.Run(5);
    EXPECT_NEAR(m->GetObject().Position().y, 0.08f, 1e-5);
}

TEST(MonsterWalk, AStepPastTheBottomEdgeEndsOnIt) {
    CombatScene c;
    auto t = Walker();
    // A full step from 0.12 would end at -0.38; the position is held at the board's lower edge, y
    // = 0.
    t.MoveSpeed = 30.0f;  // 0.5 a frame
    Monster* m = c.Spawn(t, {0, 0.12f});
    c.Run(1);
    EXPECT_FLOAT_EQ(m->GetObject().Position().y, 0.0f);
}

TEST(MonsterWalk, ASlowedMonsterWalksAtHalfSpeed) {
    CombatScene c;
    auto t = Walker();
    t.MoveSpeed = 1.2f;
    Monster* fast = c.Spawn(t, {-1, 3});
    Monster* slow = c.Spawn(t, {1, 3});
    slow->Slow(1);
    c.Run(30);
    EXPECT_NEAR(3.0f - fast->GetObject().Position().y, 0.6f, 1e-4);
    EXPECT_NEAR(3.0f - slow->GetObject().Position().y, 0.3f, 1e-4);
}

TEST(MonsterStrike, TheFirstStrikeStartsInTheFirstFrameInTheZoneThenOneEveryPeriod) {
    CombatScene c;
    auto t = Walker();
    t.AttackPeriod = 1.0f;
    t.AttackDamageBasic = 3;
    // Already within the attack zone, so no walking delays the first strike.
    Monster* m = c.Spawn(t, {0, 0.05f});
    const int hp = c.Model()->playerCurHp();
    std::vector<double> strikes;
    c.Run(1);
    EXPECT_TRUE(AnimatorOf(m)->IsInState("Attack"));
    const double start = c.Now();
    // Three seconds hold exactly three blows, at about 0.1, 1.1 and 2.1 s; the fourth would land
    // at 3.1 s. A blow is seen as a drop in the player's hit points across one frame, so its time
    // is known only to within a frame.
    for (int i = 0; i < 60 * 3; ++i) {
        const int before = c.Model()->playerCurHp();
        c.Run(1);
        if (c.Model()->playerCurHp() < before) strikes.push_back(c.Now() - start);
    }
    // Blows land at the strike point of the clip, 0.1 s into each attack.
    ASSERT_EQ(strikes.size(), 3u);
    EXPECT_NEAR(strikes[0], 0.1, kDt + 1e-4);
    EXPECT_NEAR(strikes[1] - strikes[0], 1.0, kDt + 1e-4);
    EXPECT_NEAR(strikes[2] - strikes[1], 1.0, kDt + 1e-4);
    // Three blows of 3 damage each.
    EXPECT_EQ(c.Model()->playerCurHp(), hp - 9);
}

TEST(MonsterStrike, DoAttackHurtsTheplayerAndShowsTheNumberBelowTheMonsterWithItsEffect) {
    CombatScene c;
    c.E().RegisterTemplate("swipe", [](engine::Object&) {});
    auto t = Walker();
    t.AttackDamageBasic = 4;
    t.attackVfx = "swipe";
    Monster* m = c.Spawn(t, {1, 2});
    DamageLog log(*c.Model());
    const int hp = c.Model()->playerCurHp();
    // Called directly, without the attack clip or a frame, so the damage, the number and the
    // effect all come from this one call.
    m->DoAttack();
    EXPECT_EQ(c.Model()->playerCurHp(), hp - 4);
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(log.Lines[0].value, 4);
    // The number is centred 0.2 below the monster, at y = 2 - 0.2, and may be scattered up to 0.2
    // around that point.
    EXPECT_LE(engine::Vec2::Distance(log.Lines[0].at, {1.0f, 1.8f}), 0.2f + 1e-5f);
    EXPECT_EQ(c.scene.Copies("swipe"), 1);
}

TEST(MonsterPhases, OutsideTheEnemyPhaseAMonsterNeitherWalksNorCountsDownAndIdles) {
    CombatScene c(combat_test::EnemyPhasesOf(0.5f));
    auto t = Walker();
    t.MoveSpeed = 1.0f;
    t.AttackPeriod = 0.3f;
    Monster* walker = c.Spawn(t, {-1, 3});
    Monster* striker = c.Spawn(t, {1, 0.0f});
    ASSERT_GE(c.RunUntil([&] { return c.Turn() == Turn::Player; }), 0);
    // One frame in the new phase before the positions are noted as the reference.
    c.Run(1);
    const float y = walker->GetObject().Position().y;
    const int hp = c.Model()->playerCurHp();
    const int order = walker->SortingOrder();
    // Two seconds, more than six attack periods. Nobody touches, so the player phase doesn't end
    // on its own.
    c.Run(120);
    EXPECT_EQ(c.Turn(), Turn::Player);
    EXPECT_FLOAT_EQ(walker->GetObject().Position().y, y);
    EXPECT_EQ(c.Model()->playerCurHp(), hp);
    EXPECT_TRUE(AnimatorOf(walker)->IsInState("Idle"));
    EXPECT_TRUE(AnimatorOf(striker)->IsInState("Idle"));
    EXPECT_EQ(walker->SortingOrder(), order);
}

TEST(MonsterPhases, TheStrikeCountdownPausesOutsideTheEnemyPhase) {
    // Period 1 s, enemy phases of 0.75 s: a countdown that ran on through the other phases would
    // strike in every enemy phase; paused, the second strike waits for the second enemy phase.
    CombatScene c(combat_test::EnemyPhasesOf(0.75f));
    auto t = Walker();
    t.AttackPeriod = 1.0f;
    // A strike at the very start of a short clip makes each blow coincide with the start of its
    // attack, so the intervals measured are the countdown's alone.
    t.AttackClipSeconds = 0.05f;
    t.AttackStrikeTime = 0.0f;
    c.Spawn(t, {0, 0.0f});
    std::vector<double> enemyTime;  // enemy-phase seconds at each strike
    double inEnemy = 0;
    for (int i = 0; i < 60 * 12 && enemyTime.size() < 3; ++i) {
        const int before = c.Model()->playerCurHp();
        // Read before the frame runs, so a frame counts towards the phase it began in. With
        // strikes 1 s of enemy time apart, the second falls 0.25 s into the second enemy phase and
        // the third 0.5 s into the third.
        const bool enemy = c.Turn() == Turn::Enemy;
        c.Run(1);
        if (enemy) inEnemy += kDt;
        if (c.Model()->playerCurHp() < before) enemyTime.push_back(inEnemy);
        // Without these touches the cycle would stay in the player phase and no further strike
        // would come.
        if (c.Turn() == Turn::Player) {
            for (int k = 0; k < 3; ++k) c.scene.Turns()->PlayerTouch();
        }
    }
    ASSERT_EQ(enemyTime.size(), 3u);
    // Two frames of tolerance: one for seeing the blow, one for the frame in which the phase
    // changes.
    EXPECT_NEAR(enemyTime[1] - enemyTime[0], 1.0, 2 * kDt + 1e-4);
    EXPECT_NEAR(enemyTime[2] - enemyTime[1], 1.0, 2 * kDt + 1e-4);
}

// --- slows

struct SlowCase {
    int current;
    int applied;
    int expected;
};

class MonsterSlow : public ::testing::TestWithParam<SlowCase> {};

TEST_P(MonsterSlow, NeverShortensALongerSlow) {
    CombatScene c;
    Monster* m = c.Spawn(Walker(), {0, 2});
    // Set directly, so the starting value doesn't depend on the method under test.
    m->SlowTurn = GetParam().current;
    m->Slow(GetParam().applied);
    EXPECT_EQ(m->SlowTurn, GetParam().expected);
}

// The longer of the two wins and they never add up: 3 then 2 stays 3, 1 then 3 becomes 3, and 2
// then 2 stays 2.
INSTANTIATE_TEST_SUITE_P(Table, MonsterSlow,
                         ::testing::Values(SlowCase{3, 2, 3}, SlowCase{1, 3, 3}, SlowCase{0, 0, 0},
                                           SlowCase{2, 2, 2}, SlowCase{0, 1, 1}),
                         [](const auto& i) {
                             return "From" + std::to_string(i.param.current) + "By" +
                                    std::to_string(i.param.applied);
                         });

TEST(MonsterSlow, ASlowWearsOffOneTurnAtEachEndOfTheEnemyPhase) {
    CombatScene c(combat_test::EnemyPhasesOf(0.5f));
    Monster* m = c.Spawn(Walker(), {0, 2});
    // Gets the enemy phase under way before the slow is applied, so that its end is the first one
    // to take a turn off.
    c.Run(2);
    m->Slow(2);
    std::vector<std::pair<Turn, int>> seen;  // (phase, SlowTurn) at each phase change
    Turn last = c.Turn();
    // The limit of six seconds keeps a stuck turn cycle from hanging the test; the check on the
    // number of changes then fails instead.
    for (int i = 0; i < 60 * 6 && seen.size() < 8; ++i) {
        c.Run(1);
        if (c.Turn() != last) {
            last = c.Turn();
            seen.push_back({last, m->SlowTurn});
            if (last == Turn::Player)
                for (int k = 0; k < 3; ++k) c.scene.Turns()->PlayerTouch();
        }
    }
    // The highest index read below is 5.
    ASSERT_GE(seen.size(), 6u);
    // Player (end of enemy: 1), Delay, Attack, Delay, Enemy (a start changes nothing: 1), Player (0).
    EXPECT_EQ(seen[0], std::make_pair(Turn::Player, 1));
    EXPECT_EQ(seen[1], std::make_pair(Turn::Delay, 1));
    EXPECT_EQ(seen[4], std::make_pair(Turn::Enemy, 1));
    EXPECT_EQ(seen[5], std::make_pair(Turn::Player, 0));
}

// --- drawing order

TEST(MonsterOrder, LowerMonstersAreDrawnInFront) {
    CombatScene c;
    Monster* high = c.Spawn(Walker(), {0, 1.25f});
    Monster* low = c.Spawn(Walker(), {1, 0.5f});
    c.Run(1);
    // The order is -1000 times the height, so y = 1.25 gives -1250 and y = 0.5 gives -500, and the
    // larger number is drawn on top.
    EXPECT_EQ(high->SortingOrder(), -1250);
    EXPECT_EQ(low->SortingOrder(), -500);
    EXPECT_GT(low->SortingOrder(), high->SortingOrder());
}
