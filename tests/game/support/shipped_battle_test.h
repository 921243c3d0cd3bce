// The base of test suites that play the game's scenes on the shipped data: an engine with the
// board's modules (physics, input, haptics) and the UI's event system, an in-memory store and a
// recording analytics reporter handed to that engine, and the random generator seeded. Each test
// gets a fresh engine, and with it a fresh game: nothing is put back afterwards.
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
#include "game/board/board_scene.h"
#include "game/stages/storage.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"

namespace test_support {

class ShippedBattleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { data = &ShippedBattleSceneData(); }

    // Seeds the generator and sets the engine up; the suite registers the scenes it plays (and sizes
    // the input's screen when it taps).
    void SetUpEngine(uint64_t seed) {
        engine::random::InitState(seed);
        game::Storage::Use(store.get());
        game::AnalyticsManager::SetReporter(analytics);
        game::AddBoardModules(e);
        input = e.GetModule<engine::Input>();
        e.AddModule<engine::ui::EventSystem>(e);
    }

    void Run(int frames) { testing_support::RunFrames(e, frames); }
    int RunUntil(const std::function<bool()>& pred, int maxFrames) {
        return testing_support::RunFramesUntil(e, pred, maxFrames);
    }

    static inline const game::BattleSceneData* data = nullptr;
    std::unique_ptr<engine::KvStore> store = engine::KvStore::OpenInMemory();
    std::shared_ptr<RecordingReporter> analytics = std::make_shared<RecordingReporter>();
    engine::Engine e;
    engine::Input* input = nullptr;
};

}  // namespace test_support
