// The shipped battle scene with an audio module mixing by the clock, for tests that listen to it.
// A low output rate keeps building the music quick; it changes nothing about what plays when.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/storage/kv_store.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/battle_autoplay.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/board_scene.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"
#include "support/frame_steps.h"

namespace sound_test {

inline constexpr int kTestRate = 8000;

inline engine::AudioSettings ShippedSounds() {
    engine::AudioSettings s;
    s.sampleRate = kTestRate;
    s.clipDirectory = std::string(CHAINPAW_SOURCE_ROOT) + "/assets/audio";
    return s;
}

struct RunOptions {
    bool audio = true;
    bool autoplay = false;
    uint32_t seed = 1;
    std::string clipDirectory = {};  // empty: the shipped sounds
};

class SoundBattleRun : public test_support::ShippedBattleEngine {
  public:
    explicit SoundBattleRun(int stageIdx, RunOptions options = {}) {
        if (options.audio) {
            engine::AudioSettings sounds = ShippedSounds();
            if (!options.clipDirectory.empty()) sounds.clipDirectory = options.clipDirectory;
            audio = &e.AddModule<engine::Audio>(sounds);
        }
        Prepare(options.seed);
        haptics = e.GetModule<engine::Haptics>();
        game::RegisterBattleScene(e, Data(), &projectiles);
        if (options.autoplay) bot = game::StartBattleAutoplay(e, 0, &projectiles);
        if (!game::StartStage(stageIdx, Data().Game).empty()) throw std::runtime_error("no such stage");
        e.LoadScene(game::BattleModel::kBattleScene);
    }
    SoundBattleRun(const SoundBattleRun&) = delete;
    SoundBattleRun& operator=(const SoundBattleRun&) = delete;

    void Frames(int n) { testing_support::RunFrames(e, n); }
    int Until(const std::function<bool()>& pred, int maxFrames) {
        return testing_support::RunFramesUntil(e, pred, maxFrames);
    }
    static game::BattleModel& Model() { return *game::BattleModel::Instance(); }
    static game::Turn Phase() { return game::TurnManager::Instance()->CurrentTurn(); }

    // The first stage whose fever gauge fills.
    static int FirstFeverStage() {
        const auto& stages = Data().Game.StageTable.Stages;
        int stage = 0;
        while (stages[size_t(stage)].NoFeverGauge) ++stage;
        return stage;
    }
    // In the player's phase with a full gauge, presses the HUD's fever button as a finger would.
    void PressFever() {
        Model().SetFeverGauge(Model().FeverGaugeMax);
        auto* refs = e.FindObject("Battle")->GetComponent<game::BattleSceneRefs>();
        refs->FeverButton.Get()->onClick.Invoke();
    }

    engine::Audio* audio = nullptr;
    engine::Haptics* haptics = nullptr;
    engine::Weak<game::BattleAutoplay> bot;
};

}  // namespace sound_test
