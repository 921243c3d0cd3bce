// The board's pointer-over-UI test on the battle scene as the game registers it: it shares the
// frame's one walk of the UI with the event system, and still sees UI that opens earlier in the
// same frame.
#include <gtest/gtest.h>

#include "support/frame_steps.h"

#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_raycaster.h"
#include "engine/ui/ui_tree.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/board_scene.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"

namespace {

// Runs an action on one frame from its Update, before the board's.
class BeforeBoardAction : public engine::Component {
  public:
    int atFrame = -1;
    std::function<void()> action;
    int ExecutionOrder() const override { return -1; }

  protected:
    void Update() override {
        if (GetEngine().GetTime().frameCount == atFrame && action) action();
    }
};

class BoardPointerOverUi : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(3);
        game::RegisterBattleScene(e, *data, nullptr);
        ASSERT_EQ(game::StartStage(0, data->Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
    }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
    uint64_t Frame() {
        const uint64_t before = engine::ui::UiRaycaster::Of(e)->WalkCount();
        testing_support::RunFrames(e, 1);
        return engine::ui::UiRaycaster::Of(e)->WalkCount() - before;
    }
    // The player's phase with a settled board and the finger held still on a cell it selected.
    void HoldOnACell() {
        ASSERT_GT(testing_support::RunFramesUntil(
                      e, [] { return game::TurnManager::Instance()->CurrentTurn() == game::Turn::Player; },
                      60 * 10),
                  0);
        testing_support::RunFrames(e, 120);
        const auto& cells = game::Cell::CellContainer;
        ASSERT_FALSE(cells.empty());
        const engine::Vec2 at = engine::Camera::Main(e)->WorldToScreenPoint(cells[cells.size() / 2]->Position());
        e.GetModule<engine::Input>()->QueuePress(at);
        Frame();
        ASSERT_NE(game::CellManager::Instance()->SelectedCell(), nullptr);
        ASSERT_FALSE(engine::ui::IsPointerOverUI(e));
    }
};

TEST_F(BoardPointerOverUi, TheBoardAndTheEventSystemShareOneWalkAFrame) {
    HoldOnACell();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(), 1u) << "frame " << i;
    EXPECT_NE(game::CellManager::Instance()->SelectedCell(), nullptr);
    // A lifted finger is over nothing, and nobody walks for it.
    e.GetModule<engine::Input>()->QueueRelease(e.GetModule<engine::Input>()->Pointer().position);
    Frame();
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(BoardPointerOverUi, AnInputBlockerOpenedEarlierInTheFrameDropsTheSelectionInThatFrame) {
    HoldOnACell();
    const int at = e.GetTime().frameCount + 1;
    e.CreateObject("blocker switch").AddComponentWith<BeforeBoardAction>([&](BeforeBoardAction& a) {
        a.atFrame = at;
        a.action = [] { game::BattleModel::Instance()->BlockInput(true); };
    });
    Frame();
    EXPECT_TRUE(engine::ui::IsPointerOverUI(e));
    EXPECT_EQ(game::CellManager::Instance()->SelectedCell(), nullptr);
    EXPECT_TRUE(game::CellManager::Instance()->SelectedCells.empty());
}

}  // namespace
