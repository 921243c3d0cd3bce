/*
 * Checks what projectiles have in common, whatever their attack: aiming in Init, stepping with
 * MoveTo, buffs on size, speed and damage, and the despawn. Most tests build a bare projectile,
 * set its colour and buffs, and read the computed values directly. For movement, StepOnce calls
 * MoveTo from inside a frame, as a real movement component would. Buffs are looked up by the
 * projectile's colour, so that has to be set before the value is read.
 */
#include <gtest/gtest.h>

#include "game/combat/bullet_move_to_target.h"
#include "game/combat/bullet_rules.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::World;
using engine::Vec2;
using game::BulletBase;
using game::CellColor;
using game::PerkEffectType;

// A component that steps a projectile toward a fixed point once, in the movement band, and records
// what MoveTo answered.
class StepOnce : public game::BulletComponent {
  public:
    // To be set before the first frame, as that is the only one in which the step is taken.
    Vec2 Point;
    bool Answered = false;
    bool Reached = false;
    int ExecutionOrder() const override { return BulletBase::MoveOrder; }

  protected:
    void Update() override {
        // One call only: a second would overwrite the answer and move the projectile past the
        // position being checked.
        if (Answered) return;
        Answered = true;
        Reached = bullet->MoveTo(Point);
    }
};

// reached is the answer of MoveTo and end the position after one frame; the two are separate,
// since a shot can stand on the point and still answer false.
struct MoveToCase {
    const char* name;
    Vec2 start;
    Vec2 point;
    bool reached;
    Vec2 end;
};

class MoveToTable : public ::testing::TestWithParam<MoveToCase> {};

TEST_P(MoveToTable, StepsOrLandsExactly) {
    const MoveToCase& c = GetParam();
    World w;
    // Speed 16 at 1/16 s: one unit per frame.
    BulletBase& b = w.MakeBullet(c.start, {}, 16.0f);
    auto& step = b.GetObject().AddComponent<StepOnce>();
    step.Point = c.point;
    // MoveTo steers by the point and not by this direction, which only starts the shot.
    b.Init(Vec2{0.0f, 1.0f});
    w.Frame(bullet_test::kExactDt);
    ASSERT_TRUE(step.Answered);
    EXPECT_EQ(step.Reached, c.reached);
    EXPECT_FLOAT_EQ(b.GetObject().Position().x, c.end.x);
    EXPECT_FLOAT_EQ(b.GetObject().Position().y, c.end.y);
}

// Landing needs a distance strictly below one step, so from exactly one unit away it arrives but
// answers false. From (1, 1) to (4, 5) the way is (3, 4) with length 5, so one unit along it adds
// (0.6, 0.8).
INSTANTIATE_TEST_SUITE_P(
    Steps, MoveToTable,
    ::testing::Values(
        MoveToCase{"NearerThanAStepLandsOnThePoint", {0, 0}, {0.25f, 0.5f}, true, {0.25f, 0.5f}},
        MoveToCase{"ExactlyOneStepAwayStepsAndIsNotThere", {0, 0}, {0, 1}, false, {0, 1}},
        MoveToCase{"FarAwayStepsOneUnitAlongTheWay", {1, 1}, {4, 5}, false, {1.6f, 1.8f}},
        MoveToCase{"OnThePointAlreadyIsThere", {2, 2}, {2, 2}, true, {2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BulletBase, MoveToTurnsTheUpAxisAlongTheFlight) {
    World w;
    BulletBase& b = w.MakeBullet({0, 0}, {}, 16.0f);
    auto& step = b.GetObject().AddComponent<StepOnce>();
    step.Point = {-5, 0};
    b.Init(Vec2{0, 1});
    w.Frame(bullet_test::kExactDt);
    // Turning the unrotated up axis by the object's rotation gives the way it faces. The rotated
    // vector is compared with a tolerance, as it need not come out exact.
    Vec2 up = Vec2::Rotate({0, 1}, b.GetObject().Rotation());
    EXPECT_NEAR(up.x, -1.0f, 1e-5f);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(b.Direction().x, -1.0f);
}

TEST(BulletBase, InitAimsAtTheTargetAndScalesTheVisualByTheSizeBuff) {
    World w;
    w.Buffs().ScalePercent[CellColor::Blue] = 50;
    game::Monster& m = w.AddMonster({3, 4});
    BulletBase& b = w.MakeBullet({0, 0});
    b.CellColor = CellColor::Blue;
    // Set before Init, which multiplies the scale it finds: 50 percent more turns (2, 1) into (3,
    // 1.5).
    b.Renderer->SetLocalScale({2.0f, 1.0f});
    b.Init(&m);
    EXPECT_EQ(b.Target(), &m);
    // The way to (3, 4) has length 5, so the unit direction is (0.6, 0.8).
    EXPECT_FLOAT_EQ(b.Direction().x, 0.6f);
    EXPECT_FLOAT_EQ(b.Direction().y, 0.8f);
    EXPECT_FLOAT_EQ(b.Renderer->LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(b.Renderer->LocalScale().y, 1.5f);
    EXPECT_FLOAT_EQ(b.FinalSize(), 0.2f * 1.5f);
}

TEST(BulletBase, InitWithADirectionNormalisesItAndDropsTheTarget) {
    World w;
    BulletBase& b = w.MakeBullet({0, 0});
    b.Init(Vec2{0, -3});
    EXPECT_EQ(b.Target(), nullptr);
    EXPECT_EQ(b.Direction(), (Vec2{0, -1}));
    EXPECT_FLOAT_EQ(b.Renderer->LocalScale().x, 1.0f);  // no size buff
}

// A vector this short cannot be normalised reliably and becomes zero. The homing movement, having
// no target, then follows a zero direction and stays where it is.
TEST(BulletBase, ATooShortDirectionBecomesZeroAndTheShotStandsStill) {
    World w;
    BulletBase& b =
        w.MakeBullet({1, 1}, [](engine::Object& o) { o.AddComponent<game::BulletMoveToTarget>(); });
    b.Init(Vec2{0.000001f, 0.0f});
    EXPECT_EQ(b.Direction(), (Vec2{0, 0}));
    w.Frames(5);
    EXPECT_EQ(b.GetObject().Position(), (Vec2{1, 1}));
}

TEST(BulletBase, DespawnActsOnceHidesTheVisualAndRemovesTheObjectAtTheFrameEnd) {
    World w;
    BulletBase& b = w.MakeBullet({0, 0});
    bullet_test::EventCounts events(b);
    b.Init(Vec2{0, 1});
    EXPECT_EQ(events.init, 1);
    // Weak handles are taken now because the projectile is destroyed within the next frame, after
    // which the reference b must not be used.
    engine::Weak<engine::Object> object = b.GetObject().Handle();
    engine::Weak<engine::Object> visual = b.Renderer;
    bool despawnedSeenBySubscriber = false;
    // The despawned flag is set before the event goes out, so subscribers can rely on it.
    b.onDespawn.Subscribe([&] { despawnedSeenBySubscriber = b.Despawned(); });
    b.Despawn();
    b.Despawn();
    EXPECT_EQ(events.despawn, 1);
    EXPECT_TRUE(despawnedSeenBySubscriber);
    EXPECT_TRUE(b.Despawned());
    EXPECT_FALSE(visual->ActiveSelf());
    w.Frame();
    EXPECT_FALSE(object);
}

// The visual disappears at once, while the object lives on and keeps moving one unit a frame. The
// eighth frame brings the time to 0.5 s and removes it.
TEST(BulletBase, ADespawnDelayKeepsTheObjectWhileHomingMovementGoesOn) {
    World w;
    BulletBase& b = w.MakeBullet(
        {0, 0}, [](engine::Object& o) { o.AddComponent<game::BulletMoveToTarget>(); }, 16.0f);
    b.DespawnDelay = 0.5f;
    b.Init(Vec2{1, 0});
    engine::Weak<engine::Object> object = b.GetObject().Handle();
    b.Despawn();
    EXPECT_FALSE(b.Renderer->ActiveSelf());
    // 7 frames of 1/16 s: 0.4375 s, short of the delay.
    w.Frames(7, bullet_test::kExactDt);
    ASSERT_TRUE(object);
    EXPECT_FLOAT_EQ(object->Position().x, 7.0f);
    w.Frame(bullet_test::kExactDt);
    EXPECT_FALSE(object);
}

// The factors multiply and are not added up: 2 * 1.25 * 1.4 = 3.5. The 300 percent stored for
// another perk type never enters, and as Green the projectile loses the 1.25 but keeps its custom
// bonus.
TEST(BulletBase, TotalDamageMultiplierTakesTheColourBuffAndOnlyItsOwnCustomBonus) {
    World w;
    w.Buffs().AttackPercent[CellColor::Blue] = 25;
    w.Buffs().CustomTypes[PerkEffectType::BlueTargetOnlyDamage] = 40;
    w.Buffs().CustomTypes[PerkEffectType::PurpleSmallBulletDamage] = 300;
    BulletBase& b = w.MakeBullet({0, 0});
    b.CellColor = CellColor::Blue;
    b.DamageMultiplier = 2.0f;
    EXPECT_FLOAT_EQ(b.TotalDamageMultiplier(), 2.0f * 1.25f);
    b.CustomDamageBuffType = PerkEffectType::BlueTargetOnlyDamage;
    EXPECT_FLOAT_EQ(b.TotalDamageMultiplier(), 2.0f * 1.25f * 1.4f);
    // Another colour's damage buff does not count.
    b.CellColor = CellColor::Green;
    EXPECT_FLOAT_EQ(b.TotalDamageMultiplier(), 2.0f * 1.4f);
}

// The loader bounds the basic attack and the factors; their product still stops at the int limit.
TEST(BulletBase, AHitsDamageStopsAtTheIntLimit) {
    World w;
    // 10000000 * 1000 * 11 is 110 billion, far beyond an int, so the result has to be capped
    // before it is converted. Halved and without the buff, it is an ordinary 5000000.
    w.model->playerAttackBasic = 10000000;
    w.Buffs().AttackPercent[CellColor::Blue] = 1000;
    BulletBase& b = w.MakeBullet({0, 0});
    b.CellColor = CellColor::Blue;
    b.DamageMultiplier = 1000.0f;
    EXPECT_EQ(game::BulletHitDamage(b), 2147483647);
    b.DamageMultiplier = 0.5f;
    w.Buffs().AttackPercent[CellColor::Blue] = 0;
    EXPECT_EQ(game::BulletHitDamage(b), 5000000);
}

// The speed is worked out at each call and not stored, so a buff gained in flight takes effect: 4
// * 1.5 = 6.
TEST(BulletBase, FinalSpeedFollowsTheSpeedBuffAsItChanges) {
    World w;
    BulletBase& b = w.MakeBullet({0, 0}, {}, 4.0f);
    b.CellColor = CellColor::Yellow;
    EXPECT_FLOAT_EQ(b.FinalSpeed(), 4.0f);
    w.Buffs().BulletSpeedPercent[CellColor::Yellow] = 50;
    EXPECT_FLOAT_EQ(b.FinalSpeed(), 6.0f);
}

TEST(BulletBase, AComponentStopsHearingTheEventsOnceDestroyed) {
    World w;
    BulletBase& b = w.MakeBullet({0, 0});
    int before = b.onHit.ListenerCount();
    // The component subscribes as soon as it is added, without waiting for Init or a frame.
    auto& extra = b.GetObject().AddComponent<game::BulletMoveToTarget>();
    EXPECT_EQ(b.onHit.ListenerCount(), before + 1);
    EXPECT_EQ(b.onReflect.ListenerCount(), before + 1);
    w.e.Destroy(&extra);
    // The listener counts are read only after a frame, so that the destruction has been carried
    // out.
    w.Frame();
    EXPECT_EQ(b.onHit.ListenerCount(), before);
    // The earlier count was read from onHit, so this check also relies on a bare projectile having
    // as many listeners on onDespawn.
    EXPECT_EQ(b.onDespawn.ListenerCount(), before);
}

}  // namespace
