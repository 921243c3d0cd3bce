// An engine set up as the game runs the shipped battle scene headless: the board's modules
// (physics, input, haptics) and the UI's event system, an in-memory store and a recording analytics
// reporter handed to that engine, and the random generator seeded. Every run gets a fresh engine,
// and with it a fresh game: nothing is put back afterwards.
//   ShippedBattleEngine  for a test's own run object (Prepare, then register the scenes to play)
//   ShippedBattleTest    the same as the base of a gtest suite (SetUpEngine from SetUp, then Play
//                        a stage in the battle scene the suite registered)
#pragma once

#include <gtest/gtest.h>

#include "support/frame_steps.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/storage/kv_store.h"
#include "engine/ui/event_system.h"
#include "game/analytics/analytics_manager.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/board/board_scene.h"
#include "game/stages/storage.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"

namespace test_support {

class ShippedBattleEngine {
  public:
    // Seeds the generator and sets the engine up; the caller registers the scenes it plays (and
    // sizes the input's screen when it taps). store: the store to use instead of the in-memory one.
    void Prepare(uint64_t seed, engine::KvStore* useStore = nullptr) {
        engine::random::InitState(seed);
        game::Storage::Use(useStore ? useStore : store.get());
        game::AnalyticsManager::SetReporter(analytics);
        game::AddBoardModules(e);
        input = e.GetModule<engine::Input>();
        e.AddModule<engine::ui::EventSystem>(e);
    }

    void Run(int frames) { testing_support::RunFrames(e, frames); }
    int RunUntil(const std::function<bool()>& pred, int maxFrames) {
        return testing_support::RunFramesUntil(e, pred, maxFrames);
    }

    static const game::BattleSceneData& Data() { return ShippedBattleSceneData(); }

    std::unique_ptr<engine::KvStore> store = engine::KvStore::OpenInMemory();
    std::shared_ptr<RecordingReporter> analytics = std::make_shared<RecordingReporter>();
    game::ProjectileCounts projectiles;  // before the engine, whose scenes count into it
    engine::Engine e;
    engine::Input* input = nullptr;
};

class ShippedBattleTest : public ::testing::Test, protected ShippedBattleEngine {
  protected:
    static void SetUpTestSuite() { data = &ShippedBattleSceneData(); }
    void SetUpEngine(uint64_t seed) { Prepare(seed); }
    using ShippedBattleEngine::Run;  // not ::testing::Test's

    // Selects stage idx (0-based) of the shipped table and loads the battle scene the suite
    // registered under its usual name.
    void Play(int stageIdx) {
        ASSERT_EQ(game::StartStage(stageIdx, data->Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
    }

    static inline const game::BattleSceneData* data = nullptr;
};

}  // namespace test_support
