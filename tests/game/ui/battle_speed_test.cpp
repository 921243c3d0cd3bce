// The battle speed switch: x2 doubles game time in the attack and enemy phases only, leaves a
// stopped clock alone, and is remembered in the store.
#include <gtest/gtest.h>

#include "game/settings/game_settings.h"
#include "game/ui/battle_speed.h"
#include "game/ui/hud_fixture.h"

namespace {

using game::GameSettings;
using game::Turn;

TEST(BattleSpeed, FastDoublesOnlyTheAttackAndEnemyPhases) {
    struct Case {
        Turn phase;
        float normal, fast;
    };
    const Case cases[] = {{Turn::Player, 1, 1}, {Turn::PlayerAttack, 1, 2}, {Turn::Enemy, 1, 2},
                          {Turn::Delay, 1, 1},  {Turn::Fever, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.phase));
        EXPECT_FLOAT_EQ(game::BattleSpeed::ScaleFor(c.phase, GameSettings::kDefaultBattleSpeed), c.normal);
        EXPECT_FLOAT_EQ(game::BattleSpeed::ScaleFor(c.phase, GameSettings::kFastBattleSpeed), c.fast);
    }
}

TEST(BattleSpeed, TheHudSwitchSpeedsTheEnemyPhaseAndIsStored) {
    hud_test::HudScene h;
    engine::Object* button = h.s.e.FindObject("BattleSpeed");
    ASSERT_NE(button, nullptr);
    h.Run(1);
    ASSERT_EQ(h.Turns().CurrentTurn(), Turn::Enemy);
    EXPECT_FLOAT_EQ(h.s.e.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(h.s.store->HasKey(GameSettings::kBattleSpeedKey));

    h.Tap(*button);
    EXPECT_EQ(GameSettings::Of(h.s.e).BattleSpeed(), 2);
    EXPECT_EQ(h.s.store->GetInt(GameSettings::kBattleSpeedKey, 0), 2);
    const auto* caption = button->GetComponentInChildren<engine::ui::Label>(true);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "x2");
    ASSERT_EQ(h.Turns().CurrentTurn(), Turn::Enemy);
    h.Run(1);
    EXPECT_FLOAT_EQ(h.s.e.GetTime().timeScale, 2.0f);
    // In the player's phase the pace is the normal one again.
    for (int n = 0; n < 600 && h.Turns().CurrentTurn() != Turn::Player; ++n) h.Run(1);
    ASSERT_EQ(h.Turns().CurrentTurn(), Turn::Player);
    h.Run(1);
    EXPECT_FLOAT_EQ(h.s.e.GetTime().timeScale, 1.0f);

    // A stopped clock (the perk choice) is not started by the switch.
    h.s.e.GetTime().timeScale = 0.0f;
    h.Run(2);
    EXPECT_FLOAT_EQ(h.s.e.GetTime().timeScale, 0.0f);
    h.s.e.GetTime().timeScale = 1.0f;

    h.Tap(*button);
    EXPECT_EQ(h.s.store->GetInt(GameSettings::kBattleSpeedKey, 0), 1);
    EXPECT_EQ(caption->text, "x1");
}

TEST(BattleSpeed, ABattleStartsAtTheStoredSpeed) {
    hud_test::HudScene h;
    h.s.store->SetInt(GameSettings::kBattleSpeedKey, 2);
    // Settings are read once per engine; the stored speed is what a new run reads.
    GameSettings fresh(h.s.e, h.s.store.get());
    EXPECT_EQ(fresh.BattleSpeed(), 2);
    h.s.store->SetInt(GameSettings::kBattleSpeedKey, 7);  // damaged: the default holds
    GameSettings damaged(h.s.e, h.s.store.get());
    EXPECT_EQ(damaged.BattleSpeed(), 1);
}

}  // namespace
