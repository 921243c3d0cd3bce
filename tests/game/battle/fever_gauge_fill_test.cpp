// A fever gauge filled by a boss's onboarding rather than by counts: it brings its own notice, so the
// gauge's ready effects must not follow at the next count either.
#include <gtest/gtest.h>

#include "game/battle/battle_scene_core.h"
#include "tests/game/combat/monster_test_scene.h"

namespace {

using combat_test::CombatScene;
using combat_test::Options;
namespace tpl = game::battle_templates;

TEST(FeverGaugeFilledFromOutside, ABossOnboardingFillBringsNoReadyEffectsAtTheNextCounts) {
    Options o;
    game::WaveData wave;
    wave.Duration = 0.1f;
    wave.Monsters.push_back({"boss", 1, 10});
    o.Waves = {wave};
    CombatScene c(o);
    auto boss = combat_test::Walker("boss");
    boss.useBossNotice = true;
    boss.BossNotice = "notice";
    boss.useFeverOnboard = true;
    c.Register(boss);
    game::BossNoticeData notice;
    notice.Id = "notice";
    notice.Lifetime = 0.5f;
    game::RegisterBossNoticeTemplate(c.E(), notice);
    c.scene.CountTemplate(tpl::kFeverReady);
    c.scene.CountTemplate(tpl::kFeverReadyVfx);

    game::BattleModel& model = *c.Model();
    ASSERT_GE(c.RunUntil([&] { return model.FeverGaugeCur == model.FeverGaugeMax; }), 0);
    c.Run(1);
    EXPECT_EQ(c.scene.Copies(tpl::kFeverReady), 0);
    model.touchTime = 3.0f;  // the hint's countdown as the onboarding left it, some seconds on

    // Counts on a full gauge keep it full and are not a new fill.
    for (int i = 0; i < 3; ++i) model.AddCount(game::CellColor::Blue, 1, {});
    c.Run(1);
    EXPECT_EQ(model.FeverGaugeCur, model.FeverGaugeMax);
    EXPECT_EQ(c.scene.Copies(tpl::kFeverReady), 0);
    EXPECT_EQ(c.scene.Copies(tpl::kFeverReadyVfx), 0);
    EXPECT_LT(model.touchTime, 3.0f);
}

}  // namespace
