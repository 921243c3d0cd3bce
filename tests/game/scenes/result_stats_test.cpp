// The result panels tell what this battle came to: kills, the board's longest chain, fevers started
// and the time the battle took, frozen at its result.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/board/cell_manager.h"
#include "game/scenes/start_scene.h"
#include "game/support/shipped_battle_test.h"
#include "game/ui/ui_result_stats.h"

namespace {

// Plays one battle to a win and one to a loss on the shipped data, plants known counters in the
// battle model, and compares the label on the panel that opens with the text
// UIResultStats::Describe gives for the same figures. Because the panel case takes Describe's own
// output as its expected text, the exact wording and the split into minutes and seconds are pinned
// separately by the plain text case, which needs no engine.
class ResultStatsTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(11);
        game::RegisterBattleScene(e, *data, &projectiles);
        ASSERT_EQ(game::StartStage(0, data->Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
    }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
    // Throws when the panel or its Card/Stats child is absent, which fails the test with the
    // panel's name in place of a null dereference.
    std::string PanelText(const char* panel) {
        engine::Object* o = e.FindObject(panel);
        engine::Object* stats = o ? o->Find("Card/Stats") : nullptr;
        if (!stats) throw std::runtime_error(std::string("no stats on ") + panel);
        return stats->GetComponent<engine::ui::Label>()->text;
    }
};

TEST_F(ResultStatsTest, BothPanelsShowTheBattlesFiguresFrozenAtItsResult) {
    for (const bool win : {true, false}) {
        SetUp();
        Run(120);  // two seconds of play
        game::BattleModel& model = *game::BattleModel::Instance();
        model.KillCount = 7;
        model.feverCount = 2;
        const int longest = game::CellManager::Instance()->Stats().LongestChain;
        if (win)
            model.Win();
        else
            model.Hurt(model.playerMaxHp);
        const int frames = 1 + 120;
        const char* panel = win ? "WinPanel" : "LosePanel";
        ASSERT_GT(RunUntil([&] { return e.FindObject(panel)->ActiveInHierarchy(); }, 60 * 10), 0) << panel;
        // One more second passes with the panel open. A clock still running would read at least
        // 0:03 by now, while 121 frames at 60 a second are about 2.02 s and must stay 0:02.
        Run(60);
        const std::string expected =
            game::UIResultStats::Describe({7, longest, 2, float(frames) * test_support::kDt});
        EXPECT_EQ(PanelText(panel), expected) << panel;
        EXPECT_NE(expected.find("Kills 7"), std::string::npos);
        EXPECT_NE(expected.find("Fevers 2"), std::string::npos);
        EXPECT_NE(expected.find("Time 0:02"), std::string::npos);
        TearDown();
    }
}

TEST(ResultStatsText, TellsMinutesAndSecondsOfTheBattle) {
    // Seconds are cut, not rounded: 59.9 stays 0:59 and 61 carries into 1:01.
    const struct {
        float seconds;
        const char* time;
    } cases[] = {{0.0f, "Time 0:00"}, {59.9f, "Time 0:59"}, {61.0f, "Time 1:01"}, {3599.0f, "Time 59:59"}};
    for (const auto& c : cases)
        EXPECT_NE(game::UIResultStats::Describe({1, 5, 0, c.seconds}).find(c.time), std::string::npos)
            << c.seconds;
    EXPECT_EQ(game::UIResultStats::Describe({12, 9, 3, 75.0f}), "Kills 12    Longest chain 9\nFevers 3    Time 1:15");
}

}  // namespace
