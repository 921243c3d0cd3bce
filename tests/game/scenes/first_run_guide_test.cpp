// The first-run hints on stage 1 of the shipped battle scene, played with a scripted finger.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/battle/turn_manager.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/settings/game_settings.h"
#include "game/stages/storage.h"
#include "game/stages/stage_data_holder.h"
#include "game/scenes/first_run_guide.h"
#include "game/support/shipped_battle_test.h"

namespace {

using game::FirstRunGuide;
using Step = FirstRunGuide::Step;

FirstRunGuide* FindGuide(engine::Engine& e) {
    std::function<FirstRunGuide*(engine::Object*)> walk = [&](engine::Object* o) -> FirstRunGuide* {
        if (auto* g = o->GetComponent<FirstRunGuide>()) return g;
        for (engine::Object* c : o->Children())
            if (auto* g = walk(c)) return g;
        return nullptr;
    };
    for (engine::Object* r : e.RootObjects())
        if (auto* g = walk(r)) return g;
    return nullptr;
}

class FirstRunGuideTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(3);
        game::RegisterBattleScene(e, *data, nullptr);
    }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
    // Leaves the battle and starts stage 1 again, as the lobby does.
    void Replay() {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
        Play(0);
        ASSERT_EQ(int(game::StageDataHolder::StageIdx), 0);
    }
    void WaitForPlayerTurn() {
        ASSERT_GT(RunUntil([] { return game::TurnManager::Instance()->CurrentTurn() == game::Turn::Player; },
                           60 * 10),
                  0);
        Run(120);
    }
    // Touches the middle cell of the board and lets go on it: a chain of one.
    void TapACell() {
        const auto& cells = game::Cell::CellContainer;
        ASSERT_FALSE(cells.empty());
        const engine::Vec2 at = engine::Camera::Main(e)->WorldToScreenPoint(cells[cells.size() / 2]->Position());
        e.GetModule<engine::Input>()->QueuePress(at);
        Run(2);
        ASSERT_NE(game::CellManager::Instance()->SelectedCell(), nullptr);
        e.GetModule<engine::Input>()->QueueRelease(at);
        Run(2);
    }
};

TEST_F(FirstRunGuideTest, AFirstRunShowsTheChainHintAndAChainBringsTheNext) {
    Play(0);
    FirstRunGuide* guide = FindGuide(e);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->Current(), Step::Chain);
    EXPECT_EQ(guide->HintText(), FirstRunGuide::kChainText);
    ASSERT_NE(guide->Hint.Get(), nullptr);
    EXPECT_TRUE(guide->Hint.Get()->ActiveInHierarchy());

    WaitForPlayerTurn();
    TapACell();
    EXPECT_EQ(guide->Current(), Step::Shots);
    EXPECT_EQ(guide->HintText(), FirstRunGuide::kShotsText);
    EXPECT_FALSE(game::GameSettings::Of(e).FirstRunGuideSeen());

    // Another chain while the shots hint shows leaves it as it is.
    guide->Did(Step::Chain);
    EXPECT_EQ(guide->Current(), Step::Shots);
}

TEST_F(FirstRunGuideTest, TheGuideFinishingIsStoredAndALaterRunShowsNone) {
    Play(0);
    FirstRunGuide* guide = FindGuide(e);
    ASSERT_NE(guide, nullptr);
    // Moves made out of turn change nothing.
    guide->Did(Step::Bomb);
    EXPECT_EQ(guide->Current(), Step::Chain);
    guide->Did(Step::Chain);
    guide->Did(Step::Shots);
    EXPECT_FALSE(game::GameSettings::Of(e).FirstRunGuideSeen());
    guide->Did(Step::Bomb);
    EXPECT_EQ(guide->Current(), Step::Done);
    EXPECT_FALSE(guide->Hint.Get()->ActiveInHierarchy());
    EXPECT_TRUE(game::GameSettings::Of(e).FirstRunGuideSeen());

    Replay();
    EXPECT_EQ(FindGuide(e), nullptr);

    // The settings' replay clears the flag: the next run shows it again.
    game::GameSettings::Of(e).ReplayFirstRunGuide();
    EXPECT_FALSE(game::GameSettings::Of(e).FirstRunGuideSeen());
    Replay();
    ASSERT_NE(FindGuide(e), nullptr);
    EXPECT_EQ(FindGuide(e)->Current(), Step::Chain);
}

TEST_F(FirstRunGuideTest, OtherStagesShowNoGuide) {
    Play(1);
    EXPECT_EQ(FindGuide(e), nullptr);
}

}  // namespace
