// A monster of a wave whose spawn fails must not take the rest of the wave down with it: the
// monsters spawned in the same frame stay the only copies of themselves, each with its share of the
// wave's experience, and the failure is reported every time it happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "tests/game/combat/monster_test_scene.h"

namespace wave_spawn_failure_test {

using combat_test::CombatScene;
using combat_test::Walker;
using game::Monster;
using game::WaveData;

constexpr const char* kMissing = "nowhere";  // names no template

// One wave whose whole window closes within the first frame: every monster spawns in that frame.
combat_test::Options OneFrameWave(std::vector<game::WaveMonsterData> monsters, int totalExp) {
    WaveData w;
    w.Duration = 0.001f;
    w.TotalExp = totalExp;
    w.Monsters = std::move(monsters);
    combat_test::Options o;
    o.Waves = {w};
    return o;
}

// The shares of a wave's experience in spawn order, by the wave's rule: the rounded share of what is
// left (halves to even), the last monster the rest.
std::vector<int> PlannedShares(int totalExp, int count) {
    std::vector<int> shares;
    int left = totalExp;
    for (int i = 0; i < count; ++i) {
        const int share = int(std::nearbyint(float(left) / float(count - i)));
        shares.push_back(share);
        left -= share;
    }
    return shares;
}

std::vector<int> LiveShares() {
    std::vector<int> out;
    for (const Monster* m : CombatScene::Live()) out.push_back(m->Exp);
    return out;
}

int Lines(const test_support::ErrorLog& log, const std::string& text) {
    return int(std::count_if(log.Lines.begin(), log.Lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

const std::string kMissingError = std::string("unknown monster template \"") + kMissing + "\"";

TEST(WaveSpawnFailure, TheOthersOfTheFrameSpawnOnceEachAndKeepTheirShares) {
    const std::vector<int> planned = PlannedShares(10, 4);  // 2, 3, 2, 3
    std::vector<int> failedAt;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::random::InitState(seed);
        CombatScene c(OneFrameWave({{"walker", 3, 10}, {kMissing, 1, 10}}, 10));
        c.Register(Walker());
        test_support::ErrorLog errors;
        c.Run(1);
        EXPECT_EQ(Lines(errors, kMissingError), 1);
        c.Run(120);
        EXPECT_EQ(combat_test::Copies(c.scene, "walker"), 3);
        ASSERT_EQ(CombatScene::Live().size(), 3u);
        // The walkers, in spawn order, carry the planned shares of their places in the order; the
        // place of the monster that failed is the one left out.
        const std::vector<int> shares = LiveShares();
        int skipped = -1;
        for (int k = 0; k < 4 && skipped < 0; ++k) {
            std::vector<int> rest = planned;
            rest.erase(rest.begin() + k);
            if (rest == shares) skipped = k;
        }
        EXPECT_GE(skipped, 0) << "shares not the planned ones";
        failedAt.push_back(skipped);
        // Still reported, in the engine's words for an error of a component's step, in every
        // enemy-phase frame while the wave waits for it.
        EXPECT_GE(Lines(errors, kMissingError + " (Update of"), 100);
        EXPECT_FALSE(c.Waves().IsEnd());
    }
    // The shuffles of these seeds put the failing monster behind others of its frame at least once.
    EXPECT_TRUE(std::any_of(failedAt.begin(), failedAt.end(), [](int k) { return k > 0; }));
}

TEST(WaveSpawnFailure, AMonsterThatFailsComesLaterWithTheShareItWasGivenAndTheWaveThenEnds) {
    engine::random::InitState(3);
    CombatScene c(OneFrameWave({{"walker", 2, 10}, {"late", 1, 10}}, 9));
    c.Register(Walker());
    test_support::ErrorLog errors;
    c.Run(5);
    EXPECT_EQ(CombatScene::Live().size(), 2u);
    EXPECT_FALSE(c.Waves().IsEnd());
    EXPECT_TRUE(errors.Contains("unknown monster template \"late\""));
    c.Register(Walker("late"));
    c.Run(1);
    ASSERT_EQ(CombatScene::Live().size(), 3u);
    EXPECT_EQ(combat_test::Copies(c.scene, "walker"), 2);
    EXPECT_EQ(LiveShares(), std::vector<int>(3, 3));  // 9 over 3, whatever the order
    EXPECT_TRUE(c.Waves().IsEnd());
    c.Run(30);
    EXPECT_EQ(CombatScene::Live().size(), 3u);
}

TEST(WaveSpawnFailure, EveryFailureOfAFrameIsReported) {
    engine::random::InitState(5);
    CombatScene c(OneFrameWave({{"walker", 1, 10}, {kMissing, 2, 10}}, 0));
    c.Register(Walker());
    test_support::ErrorLog errors;
    c.Run(1);
    EXPECT_EQ(Lines(errors, kMissingError), 2);
    EXPECT_EQ(CombatScene::Live().size(), 1u);
    // The one the generator logs itself reads as the one the engine logs for the failed step: the
    // engine's words, naming the component and its object.
    std::vector<std::string> failures;
    for (const std::string& l : errors.Lines)
        if (l.find(kMissingError) != std::string::npos) failures.push_back(l);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], failures[1]);
    EXPECT_NE(failures[0].find(kMissingError + " (Update of game::StageWaveGenerator on 'Waves')"), std::string::npos)
        << failures[0];
}

}  // namespace wave_spawn_failure_test
