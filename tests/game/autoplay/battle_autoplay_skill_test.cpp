// The built-in player's skills on the real battle scene and data: each repeats itself exactly for a
// seed, presses only through the pointer, and uses the fever as its skill says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/autoplay/battle_autoplay.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/autoplay.h"
#include "game/scenes/battle_scene.h"
#include "game/support/shipped_battle_test.h"
#include "tests/game/autoplay/autoplay_run.h"

namespace {

using game::AutoplaySkill;
using game::BattleModel;
using game::Turn;
using test_support::kDt;

using SkillRun = autoplay_test::AutoplayRun;

// The run lives only inside this call, so two calls each build and tear down their own engine. The
// result is the summary as JSON text, which lets a single string comparison cover all the values
// written to it; out receives the same snapshot for checks on single numbers.
std::string PlaySkillFor(AutoplaySkill skill, uint32_t seed, int frames, game::BattleSummary* out = nullptr) {
    SkillRun r(0, seed, skill);
    r.Frames(frames);
    const game::BattleSummary s = r.bot->Summary();
    if (out) *out = s;
    return game::BattleSummaryJson(s);
}

// The first stage with a fever gauge, and its index.
int FeverStage() {
    // Relies on the shipped table holding at least one stage with a gauge, because the search has
    // no other end.
    const auto& stages = test_support::ShippedBattleSceneData().Game.StageTable.Stages;
    int stage = 0;
    while (stages[size_t(stage)].NoFeverGauge) ++stage;
    return stage;
}

TEST(BattleAutoplaySkill, EverySkillPlaysTheSameBattleForTheSameSeedAndEachItsOwn) {
    std::vector<std::string> played;
    for (AutoplaySkill skill : {AutoplaySkill::Strong, AutoplaySkill::Careless, AutoplaySkill::Casual}) {
        SCOPED_TRACE(game::AutoplaySkillName(skill));
        game::BattleSummary s;
        const std::string first = PlaySkillFor(skill, 4, 60 * 50, &s);
        EXPECT_EQ(PlaySkillFor(skill, 4, 60 * 50), first);
        // Every press landed on a cell: each started a chain or a blast.
        EXPECT_GE(s.Board.touches, 6) << first;
        EXPECT_GE(s.Board.chains + s.Board.bombsExploded, s.Board.touches) << first;
        // Each skill is compared with those played before it: none, then one, then two, which
        // covers all three pairs.
        for (const std::string& other : played) EXPECT_NE(first, other);
        played.push_back(first);
    }
}

TEST(BattleAutoplaySkill, TheCarelessPlayerLeavesAFullGaugeAloneAndGoesOnTouching) {
    SkillRun r(FeverStage(), 5, AutoplaySkill::Careless);
    // Until gives -1 on a timeout, so the check for more than 0 also stops the test if the player
    // phase never comes.
    ASSERT_GT(r.Until([] { return SkillRun::Phase() == Turn::Player; }, 60 * 10), 0);
    r.Model().FeverGaugeCur = r.Model().FeverGaugeMax;
    // Taken after the gauge is filled, so the last check proves that touching went on with the
    // gauge full.
    const int touches = r.Board().Touches();
    r.Frames(60 * 5);
    EXPECT_EQ(r.bot->FeverPresses(), 0);
    EXPECT_EQ(r.Model().feverCount, 0);
    EXPECT_GT(r.Board().Touches(), touches);
}

TEST(BattleAutoplaySkill, TheCarelessPlayerAnswersTheFirstFeverLessonSinceTheBoardWaitsForIt) {
    SkillRun r(FeverStage(), 5, AutoplaySkill::Careless, false);
    ASSERT_GT(r.Until([] { return SkillRun::Phase() == Turn::Player; }, 60 * 10), 0);
    r.Model().FeverGaugeCur = r.Model().FeverGaugeMax;
    ASSERT_GT(r.Until([] { return SkillRun::Phase() == Turn::Fever; }, 60 * 10), 0)
        << "the lesson waited for a fever that never came";
    EXPECT_EQ(r.bot->FeverPresses(), 1);
    EXPECT_EQ(r.Model().feverCount, 1);
}

TEST(BattleAutoplaySkill, TheCasualPlayerFeversWhenTheGaugeIsFullAfterAPersonsPause) {
    SkillRun r(FeverStage(), 5, AutoplaySkill::Casual);
    ASSERT_GT(r.Until([] { return SkillRun::Phase() == Turn::Player; }, 60 * 10), 0);
    r.Model().FeverGaugeCur = r.Model().FeverGaugeMax;
    // The frames are counted from the moment the gauge was filled, so pressed is the player's
    // pause measured in frames.
    const int pressed = r.Until([&] { return r.bot->FeverPresses() > 0; }, 60 * 10);
    ASSERT_GT(pressed, 0);
    const float pause = game::PolicyOf(AutoplaySkill::Casual).feverPauseSeconds;
    EXPECT_GT(pause, r.bot->FeverPauseSeconds);
    // Turns seconds into frames at 60 a second, cut to a whole number, with one frame of slack: a
    // pause of 1.5 s would need at least 89 frames.
    EXPECT_GE(pressed, int(pause * 60.0f) - 1);
    // The press and the phase change are waited for separately, since the fever phase may begin
    // some frames after the press.
    ASSERT_GT(r.Until([] { return SkillRun::Phase() == Turn::Fever; }, 60 * 5), 0);
    EXPECT_EQ(r.Model().feverCount, 1);
}

}  // namespace
