/*
 * Runs whole battles frame by frame to pin down when a wave's monsters appear, where they stand,
 * what experience they carry and how a boss holds up the input. Waves are written with small
 * helpers, the scene is built from them, and the monster templates are registered before the first
 * frame. Spawns are seen from outside, as growth of the live list, and timed with the scene's
 * clock at 60 frames a second. A wave's clock runs through its delay and then its duration, in
 * enemy phases only, and the delay is cut short when nothing counted is alive. Expected times
 * therefore allow a frame or two of tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "tests/game/combat/monster_test_scene.h"

using combat_test::CombatScene;
using combat_test::kDt;
using combat_test::Options;
using combat_test::Walker;
using game::Monster;
using game::Turn;
using game::WaveData;

namespace {

// Builds a wave with a single monster entry, where the fixed 10 is the hit points of one monster.
// The experience belongs to the whole wave and is shared out among its monsters at spawn.
WaveData Wave(float delay, float duration, int count, int totalExp = 0, std::string id = "walker") {
    WaveData w;
    w.Delay = delay;
    w.Duration = duration;
    w.TotalExp = totalExp;
    w.Monsters.push_back({std::move(id), count, 10});
    return w;
}

Options WithWaves(std::vector<WaveData> waves) {
    Options o;
    o.Waves = std::move(waves);
    return o;
}

// Adds up the time spent in enemy phases, which gives the tests a clock that stands still in the
// other phases, just as the wave's own clock should.
class PhaseProbe : public engine::Component {
  public:
    bool enemyThisFrame = false;
    double enemySeconds = 0;

  protected:
    void Update() override {
        enemyThisFrame = game::TurnManager::Instance()->CurrentTurn() == Turn::Enemy;
        // The whole frame is added before the test looks, so a spawn is stamped with a time that
        // includes the frame it happened in.
        if (enemyThisFrame) enemySeconds += GetEngine().GetTime().deltaTime;
    }
};

// Runs frames and notes the game time of each spawn (the live list grows).
struct SpawnClock {
    std::vector<double> times;
    // Compares the size of the live list before and after a frame, so a death in the same frame as
    // a spawn would hide that spawn. Monsters that appear together get the same time. The callback
    // runs after the count, for checks that must hold throughout.
    void Run(CombatScene& c, int frames, const std::function<void()>& eachFrame = {}) {
        for (int i = 0; i < frames; ++i) {
            const size_t before = CombatScene::Live().size();
            c.Run(1);
            for (size_t k = before; k < CombatScene::Live().size(); ++k) times.push_back(c.Now());
            if (eachFrame) eachFrame();
        }
    }
};

}  // namespace

TEST(WaveTiming, TheFirstWavesDelayIsSkippedWhileNothingIsAlive) {
    CombatScene c(WithWaves({Wave(5.0f, 1.0f, 1)}));
    c.Register(Walker());
    SpawnClock clock;
    // That is 1.5 seconds; with the delay of 5 kept, no monster would have appeared yet.
    clock.Run(c, 90);
    ASSERT_EQ(clock.times.size(), 1u);
    EXPECT_NEAR(clock.times[0], 1.0, kDt + 1e-4);  // at Delay + Duration, with the delay jumped over
}

TEST(WaveTiming, FourMonstersOverEightSecondsAfterADelayOfTwoWhileOthersLive) {
    // Wave 0's monster stays alive; wave 1 starts in the frame wave 0's window ends.
    CombatScene c(WithWaves({Wave(0.0f, 0.5f, 1), Wave(2.0f, 8.0f, 4)}));
    c.Register(Walker());
    ASSERT_GE(c.RunUntil([&] { return c.Waves().WaveIdx() == 1; }), 0);
    const double start = c.Now();
    // The clock starts again from zero for the new wave instead of carrying over what was left of
    // the last frame.
    EXPECT_FLOAT_EQ(c.Waves().WaveTime(), 0.0f);
    SpawnClock clock;
    clock.Run(c, 60 * 11);
    ASSERT_EQ(clock.times.size(), 4u);
    // Eight seconds for four monsters is one every 2 seconds, and the first comes one step after
    // the delay: 2 + 2 = 4, then 6, 8 and 10. The last falls on the end of the window.
    const double expected[] = {4, 6, 8, 10};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(clock.times[size_t(k)] - start, expected[k], kDt + 1e-4) << k;
    EXPECT_TRUE(c.Waves().IsEnd());
}

TEST(WaveTiming, TheClockJumpsToTheDelayOnceEveryEarlierMonsterIsDead) {
    CombatScene c(WithWaves({Wave(0.0f, 0.5f, 1), Wave(2.0f, 8.0f, 4)}));
    c.Register(Walker());
    ASSERT_GE(c.RunUntil([&] { return c.Waves().WaveIdx() == 1; }), 0);
    c.Run(60);  // one second of the delay
    // Wave 0 gave one monster with 10 hit points, so this hit leaves nobody alive.
    CombatScene::Live().front()->Hit(100);
    const double killed = c.Now();
    c.Run(1);
    // The clock goes from about 1 straight to 2, the end of the delay, without adding the frame on
    // top. The spawns then follow 2, 4, 6 and 8 seconds after the kill.
    EXPECT_NEAR(c.Waves().WaveTime(), 2.0f, 1e-5);
    SpawnClock clock;
    clock.Run(c, 60 * 9);
    ASSERT_EQ(clock.times.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(clock.times[size_t(k)] - killed, 2.0 * (k + 1), 2 * kDt + 1e-4) << k;
}

TEST(WaveTiming, NeitherTimeNorSpawnsPassOutsideTheEnemyPhase) {
    // One monster is due per second of enemy time, and an enemy phase lasts one second, so the
    // wave has to stretch over several turn cycles.
    Options o = WithWaves({Wave(0.0f, 4.0f, 4)});
    o.EnemyTurnTime = 1.0f;
    CombatScene c(o);
    c.Register(Walker());
    // Sees each frame's phase as the generator does: after the turn cycle's step.
    auto& probe = c.E().CreateObject("probe").AddComponent<PhaseProbe>();
    std::vector<double> spawnedAtEnemyTime;
    for (int i = 0; i < 60 * 20 && spawnedAtEnemyTime.size() < 4; ++i) {
        // Taken before the frame runs, so that a frame outside the enemy phase can be shown to
        // change neither the clock nor the number of monsters.
        const float waveTime = c.Waves().WaveTime();
        const size_t before = CombatScene::Live().size();
        c.Run(1);
        if (!probe.enemyThisFrame) {
            EXPECT_EQ(c.Waves().WaveTime(), waveTime);
            EXPECT_EQ(CombatScene::Live().size(), before);
        }
        for (size_t k = before; k < CombatScene::Live().size(); ++k)
            spawnedAtEnemyTime.push_back(probe.enemySeconds);
        if (c.Turn() == Turn::Player)
            for (int t = 0; t < 3; ++t) c.scene.Turns()->PlayerTouch();
    }
    ASSERT_EQ(spawnedAtEnemyTime.size(), 4u);
    // The window itself takes 4 seconds of enemy time, so more than 2 seconds went by in other
    // phases.
    EXPECT_GT(c.Now(), 6.0);  // several enemy phases passed
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(spawnedAtEnemyTime[size_t(k)], k + 1.0, kDt + 1e-4) << k;
}

TEST(WaveTiming, IsEndTurnsTrueInTheFrameTheLastWindowEndsNotWhenItsMonstersDie) {
    CombatScene c(WithWaves({Wave(0.0f, 0.5f, 2), Wave(0.5f, 0.5f, 2)}));
    c.Register(Walker());
    // The first frame with the end flag is kept, while the spawn frame is overwritten by later
    // spawns; -1 stands for not seen yet.
    int endFrame = -1, lastSpawnFrame = -1;
    for (int frame = 1; frame <= 120; ++frame) {
        const size_t before = CombatScene::Live().size();
        c.Run(1);
        if (CombatScene::Live().size() > before) lastSpawnFrame = frame;
        if (endFrame < 0 && c.Waves().IsEnd()) endFrame = frame;
    }
    EXPECT_EQ(CombatScene::Live().size(), 4u);  // all still alive
    EXPECT_GT(endFrame, 0);
    EXPECT_EQ(endFrame, lastSpawnFrame);
}

TEST(WaveTiming, AWaveWithNoDurationSpawnsAllItsMonstersWhenItsDelayEnds) {
    // With a duration of zero there is no step between spawns, so the three are due at the same
    // moment. The first wave's monster stays alive to keep the delay of one second from being
    // skipped.
    CombatScene c(WithWaves({Wave(0.0f, 0.5f, 1), Wave(1.0f, 0.0f, 3)}));
    c.Register(Walker());
    ASSERT_GE(c.RunUntil([&] { return c.Waves().WaveIdx() == 1; }), 0);
    const double start = c.Now();
    SpawnClock clock;
    clock.Run(c, 90);
    ASSERT_EQ(clock.times.size(), 3u);
    EXPECT_EQ(clock.times[0], clock.times[2]);
    EXPECT_NEAR(clock.times[0] - start, 1.0, kDt + 1e-4);
    EXPECT_TRUE(c.Waves().IsEnd());
}

TEST(WaveTiming, ABattleWithoutWavesEndsAtOnce) {
    CombatScene c;
    c.Run(1);
    EXPECT_TRUE(c.Waves().IsEnd());
}

// --- experience

struct ExpCase {
    int totalExp;
    int count;
    // In the order of the live list, which is the order of spawning.
    std::vector<int> shares;
};

class WaveExp : public ::testing::TestWithParam<ExpCase> {};

TEST_P(WaveExp, EachMonsterGetsTheRoundedShareOfWhatIsLeftAndTheLastTheRest) {
    CombatScene c(WithWaves({Wave(0.0f, 0.1f, GetParam().count, GetParam().totalExp)}));
    c.Register(Walker());
    c.Run(10);
    std::vector<int> shares;
    for (Monster* m : CombatScene::Live()) shares.push_back(m->Exp);
    EXPECT_EQ(shares, GetParam().shares);
}

// A share is what is left divided by the monsters still to come, with halves going to the even
// number. For 10 over 4: 10/4 = 2.5 gives 2, 8/3 gives 3, 5/2 = 2.5 gives 2, and the last takes
// the remaining 3. The shares add up to the total this way.
INSTANTIATE_TEST_SUITE_P(Table, WaveExp,
                         ::testing::Values(ExpCase{10, 4, {2, 3, 2, 3}}, ExpCase{0, 3, {0, 0, 0}},
                                           ExpCase{7, 3, {2, 2, 3}}, ExpCase{5, 1, {5}},
                                           ExpCase{1, 2, {0, 1}}),
                         [](const auto& i) {
                             return std::to_string(i.param.totalExp) + "Over" + std::to_string(i.param.count);
                         });

// --- spawn boxes

TEST(WaveBoxes, WithOneBoxEveryMonsterUsesItAndItsChanceNeverChanges) {
    CombatScene c(WithWaves({Wave(0.0f, 0.5f, 6)}));
    c.Register(Walker());
    for (int i = 0; i < 40; ++i) {
        c.Run(1);
        // A chosen box gives up one chance per other box. With no other box that is zero, so the
        // value stays at 1 through all six spawns.
        ASSERT_EQ(c.Waves().Chances(), std::vector<int>{1});
    }
    ASSERT_EQ(CombatScene::Live().size(), 6u);
    for (Monster* m : CombatScene::Live()) {
        const engine::Vec2 p = m->GetObject().Position();
        EXPECT_LE(std::fabs(p.x - 0.0f), 1.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.y - 3.5f), 0.25f + 1e-5f);
    }
}

namespace {

game::BattleAreaData ThreeBoxes(int chance) {
    game::BattleAreaData a = combat_test::TestArea();
    a.SpawnBoxes = {
        {{-1.5f, 3.5f}, {0.4f, 0.2f}}, {{0.0f, 3.5f}, {0.4f, 0.2f}}, {{1.5f, 3.5f}, {0.4f, 0.2f}}};
    a.initialChanceValue = chance;
    return a;
}

// Tells the box from the horizontal position. The borders at -0.75 and 0.75 lie halfway between
// the box centres, and no box reaches that far. It has to be asked before a monster could have
// wandered sideways into another third.
int BoxOf(const Monster* m) {
    const float x = m->GetObject().Position().x;
    return x < -0.75f ? 0 : x < 0.75f ? 1 : 2;
}

}  // namespace

TEST(WaveBoxes, BoxesTakeTurnsWhenTheChanceIsBelowTheirNumber) {
    Options o = WithWaves({Wave(0.0f, 0.9f, 9)});
    // From {1, 1, 1}, choosing the first box gives {-1, 2, 2}; choosing the second then gives {0,
    // 0, 3}, which leaves only the third, and that brings back {1, 1, 1}. The round therefore
    // repeats every three spawns.
    o.Area = ThreeBoxes(1);
    CombatScene c(o);
    c.Register(Walker());
    c.Run(70);
    ASSERT_EQ(CombatScene::Live().size(), 9u);
    // With one chance each among three boxes, a used box waits until both others have been used.
    for (size_t k = 0; k < 9; k += 3) {
        std::set<int> boxes{BoxOf(CombatScene::Live()[k]), BoxOf(CombatScene::Live()[k + 1]),
                            BoxOf(CombatScene::Live()[k + 2])};
        EXPECT_EQ(boxes.size(), 3u) << "spawns " << k << " to " << k + 2;
    }
}

TEST(WaveBoxes, TheChosenBoxGivesUpOneChanceForEveryOtherBox) {
    Options o = WithWaves({Wave(0.0f, 3.0f, 3)});
    o.Area = ThreeBoxes(2);
    CombatScene c(o);
    c.Register(Walker());
    c.Run(1);
    EXPECT_EQ(c.Waves().Chances(), (std::vector<int>{2, 2, 2}));
    for (size_t spawned = 1; spawned <= 3; ++spawned) {
        const std::vector<int> before = c.Waves().Chances();
        // Spawns are one second apart, so stopping in the frame of a spawn leaves exactly one
        // choice between the two readings of the chances.
        ASSERT_GE(c.RunUntil([&] { return CombatScene::Live().size() == spawned; }), 0);
        const int box = BoxOf(CombatScene::Live().back());
        std::vector<int> expected = before;
        // The chosen box loses 2 and the two others gain 1, so the sum stays at 6: {2, 2, 2}
        // becomes {0, 3, 3} when the first box is taken.
        for (int i = 0; i < 3; ++i) expected[size_t(i)] += i == box ? -2 : 1;
        EXPECT_EQ(c.Waves().Chances(), expected) << spawned;
        EXPECT_GT(before[size_t(box)], 0) << "a box without chance was chosen";
    }
}

TEST(WaveBoxes, NoChanceAnywhereIsARandomErrorInEveryEnemyFrameAndTheWaveNeverEnds) {
    Options o = WithWaves({Wave(0.0f, 0.2f, 2)});
    o.Area.initialChanceValue = 0;
    CombatScene c(o);
    c.Register(Walker());
    test_support::ErrorLog errors;
    c.Run(60);
    EXPECT_TRUE(CombatScene::Live().empty());
    // The spawn that found no box stays due and is tried again in the next frame, so the wave
    // cannot move on.
    EXPECT_FALSE(c.Waves().IsEnd());
    const auto n = std::count_if(errors.Lines.begin(), errors.Lines.end(), [](const std::string& l) {
        return l.find("Random Error") != std::string::npos;
    });
    // The first spawn is due after 0.1 seconds, about frame 6, which leaves some 54 failing frames
    // out of 60; 45 allows for a margin.
    EXPECT_GE(n, 45);  // every frame from the first spawn on
}

TEST(WaveBoxes, AFixedSpawnPointStillTakesABoxAndBothPositionDraws) {
    auto run = [](bool fixed, engine::Vec2& firstPosition) {
        // Seeded before the scene is built, so both runs start from the same random state whatever
        // the setup draws.
        engine::random::InitState(1234);
        CombatScene c(WithWaves({Wave(0.0f, 0.1f, 2)}));
        auto t = Walker();
        t.useMonsterFixedSpawnPoint = fixed;
        t.SpawnPoint = {0.5f, -0.5f};
        c.Register(t);
        c.Run(10);
        firstPosition = CombatScene::Live().at(0)->GetObject().Position();
        // The next number shows how far the random sequence has advanced. It is equal in both runs
        // only if a fixed spawn point uses up as many draws as a random one, which keeps later
        // random results the same.
        return engine::random::NextU32();
    };
    engine::Vec2 fixedAt, randomAt;
    const uint32_t afterFixed = run(true, fixedAt);
    const uint32_t afterRandom = run(false, randomAt);
    EXPECT_EQ(afterFixed, afterRandom);
    EXPECT_EQ(fixedAt, (engine::Vec2{0.5f, 2.5f}));  // the centre anchor (0, 3) + the spawn point
    EXPECT_NE(randomAt, fixedAt);
}

// --- bosses

namespace {

// The notice id must match the one that RegisterNotice registers. The flag decides whether the
// boss holds the input and the generator's count until its notice is gone.
game::MonsterTemplateData Boss(bool onboarding) {
    auto t = Walker("boss");
    t.useBossNotice = true;
    t.BossNotice = "notice";
    t.useFeverOnboard = onboarding;
    return t;
}

void RegisterNotice(CombatScene& c, float lifetime) {
    game::BossNoticeData n;
    n.Id = "notice";
    n.Lifetime = lifetime;
    game::RegisterBossNoticeTemplate(c.E(), n);
}

}  // namespace

TEST(WaveBosses, AFeverOnboardingBossBlocksInputUntilItsNoticeIsGoneThenFillsTheGauge) {
    CombatScene c(WithWaves({Wave(0.0f, 0.1f, 1, 0, "boss")}));
    c.Register(Boss(true));
    RegisterNotice(c, 1.0f);
    // The counter is read without a scene and may not start at zero, so the tests compare against
    // this first reading.
    const int blocks = game::BattleModel::BlockCounter();
    ASSERT_GE(c.RunUntil([&] { return !CombatScene::Live().empty(); }), 0);
    const double spawned = c.Now();
    ASSERT_NE(c.Waves().BossNoticeGO(), nullptr);
    EXPECT_EQ(game::BattleModel::BlockCounter(), blocks + 1);
    // The gauge must not be full while the notice is still up; it is filled once the block is
    // lifted.
    EXPECT_LT(c.Model()->FeverGaugeCur, c.Model()->FeverGaugeMax);
    ASSERT_GE(c.RunUntil([&] { return game::BattleModel::BlockCounter() == blocks; }), 0);
    EXPECT_EQ(c.Waves().BossNoticeGO(), nullptr);
    EXPECT_NEAR(c.Now() - spawned, 1.0, 2 * kDt + 1e-4);
    EXPECT_EQ(c.Model()->FeverGaugeCur, c.Model()->FeverGaugeMax);
    EXPECT_NEAR(c.Model()->touchTime, 20.0f, 2 * kDt);
}

TEST(WaveBosses, AnOnboardingBossCountsAsSpawnedOnlyOnceItsNoticeIsGone) {
    // The second wave's delay of 3 s is skipped while nothing the generator counts is alive.
    CombatScene c(WithWaves({Wave(0.0f, 0.1f, 1, 0, "boss"), Wave(3.0f, 0.1f, 1)}));
    c.Register(Boss(true));
    c.Register(Walker());
    RegisterNotice(c, 2.0f);
    SpawnClock clock;
    clock.Run(c, 60);
    ASSERT_EQ(clock.times.size(), 2u);
    // The boss joins the live list at once, so the clock here sees it, but the generator does not
    // count it yet. Wave 1's delay of 3 is therefore skipped and just its duration of 0.1 remains,
    // well before the 2-second notice ends.
    EXPECT_NEAR(clock.times[1] - clock.times[0], 0.1, 2 * kDt + 1e-4);
}

TEST(WaveBosses, ABossWithoutOnboardingShowsItsNoticeAndBlocksNothing) {
    CombatScene c(WithWaves({Wave(0.0f, 0.1f, 1, 0, "boss"), Wave(3.0f, 0.1f, 1)}));
    c.Register(Boss(false));
    c.Register(Walker());
    RegisterNotice(c, 2.0f);
    const int blocks = game::BattleModel::BlockCounter();
    SpawnClock clock;
    // Checked after each frame, as a block that came and went between two readings would otherwise
    // pass unseen.
    clock.Run(c, 60 * 4, [&] { EXPECT_EQ(game::BattleModel::BlockCounter(), blocks); });
    ASSERT_EQ(clock.times.size(), 2u);
    EXPECT_EQ(c.scene.Copies("notice"), 0);                             // gone after its two seconds
    EXPECT_NEAR(clock.times[1] - clock.times[0], 3.1, 2 * kDt + 1e-4);  // the boss is counted at once
}

TEST(WaveBosses, ABattleThatEndsDuringTheNoticeGivesTheInputBlockBack) {
    {
        CombatScene c(WithWaves({Wave(0.0f, 0.1f, 1, 0, "boss")}));
        const int blocks = game::BattleModel::BlockCounter();
        c.Register(Boss(true));
        RegisterNotice(c, 5.0f);
        // A third of a second: past the spawn at 0.1, and far from the end of the 5-second notice.
        c.Run(20);
        ASSERT_EQ(game::BattleModel::BlockCounter(), blocks + 1);
        // Leaving the battle has to undo the block, since the notice will not run out normally any
        // more. A block left standing would carry over to whatever reads the counter next.
        c.E().LoadScene(game::BattleModel::kLobbyScene);
        c.Run(1);
        EXPECT_EQ(game::BattleModel::BlockCounter(), blocks);
    }
}

// --- every monster of a wave comes out, whatever the sums of frame times round to

struct WindowCase {
    float delay;
    float duration;
    int count;
};

class WaveWindow : public ::testing::TestWithParam<WindowCase> {};

// The last monster is due exactly when the window closes, so a sum of frame times that rounds to
// slightly less or more could drop it if the wave moved on first. Waiting for the end and then
// counting catches that.
TEST_P(WaveWindow, SpawnsEveryMonsterOfTheWaveByTheEndOfItsWindow) {
    // A first wave keeps a monster alive so the second wave's delay is not skipped.
    CombatScene c(
        WithWaves({Wave(0.0f, 0.05f, 1), Wave(GetParam().delay, GetParam().duration, GetParam().count)}));
    c.Register(Walker());
    ASSERT_GE(c.RunUntil([&] { return c.Waves().IsEnd(); }, 60 * 30), 0);
    EXPECT_EQ(CombatScene::Live().size(), size_t(1 + GetParam().count));
}

INSTANTIATE_TEST_SUITE_P(Table, WaveWindow,
                         ::testing::Values(WindowCase{3.0f, 0.1f, 1}, WindowCase{1.5f, 4.5f, 6},
                                           WindowCase{0.0f, 3.0f, 5}, WindowCase{1.5f, 3.0f, 7},
                                           WindowCase{0.7f, 0.3f, 3}, WindowCase{2.0f, 0.0f, 4}),
                         [](const auto& i) {
                             // Times are given in tenths of a second because a test name cannot
                             // hold a decimal point.
                             return "Delay" + std::to_string(int(i.param.delay * 10)) + "Duration" +
                                    std::to_string(int(i.param.duration * 10)) + "Count" +
                                    std::to_string(i.param.count);
                         });

// The loader keeps authored values far from the int limits; the generator's own arithmetic stays
// defined at them all the same.
TEST(WaveAtTheLimits, ExperienceAtTheIntLimitIsGivenWholeNotWrapped) {
    // A single monster is also the last one and takes the rest, here the full amount. A float
    // could not carry it: it would round to 2147483648, one past the int limit.
    CombatScene c(WithWaves({Wave(0.0f, 0.0f, 1, 2147483647)}));
    c.Register(Walker());
    c.Run(2);
    ASSERT_EQ(CombatScene::Live().size(), 1u);
    EXPECT_EQ(CombatScene::Live().front()->Exp, 2147483647);
}

TEST(WaveAtTheLimits, ChancesAtTheIntLimitStillSpreadTheMonstersOverEveryBox) {
    Options o = WithWaves({Wave(0.0f, 3.0f, 30)});
    // Three boxes side by side, each a third of the board's width.
    o.Area.SpawnBoxes = {{{-1.5f, 3.5f}, {0.4f, 0.1f}}, {{0.0f, 3.5f}, {0.4f, 0.1f}}, {{1.5f, 3.5f}, {0.4f, 0.1f}}};
    // Three such chances add up to about 6.4 billion, and a box that is not chosen would gain one
    // more, so neither the sum nor the increase fits an int.
    o.Area.initialChanceValue = 2147483647;
    CombatScene c(o);
    c.Register(Walker());
    c.Run(4 * 60);
    ASSERT_EQ(CombatScene::Live().size(), 30u);
    int perBox[3] = {0, 0, 0};
    for (const Monster* m : CombatScene::Live()) {
        const float x = m->GetObject().Position().x;
        ++perBox[x < -0.75f ? 0 : x > 0.75f ? 2 : 1];
    }
    // An even spread would be ten per box; half of that leaves room for chance but fails if one
    // box is starved.
    for (int b = 0; b < 3; ++b) EXPECT_GE(perBox[b], 5) << "box " << b;
}

TEST(WaveAtTheLimits, AWavesTotalHitPointsStopAtTheIntLimit) {
    WaveData w;
    // 1000 monsters of 10,000,000 hit points make 10 billion, so one entry alone passes the limit,
    // and the second checks that adding to a total already at the limit does not wrap.
    w.Monsters.push_back({"giant", 1000, 10000000});
    w.Monsters.push_back({"giant", 1000, 10000000});
    EXPECT_EQ(w.TotalHp(), 2147483647);
    EXPECT_EQ(w.MonsterCount(), 2000);
}
