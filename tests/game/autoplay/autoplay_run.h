// One stage of the shipped data played by the built-in player at a skill, as the command line starts
// it: headless, fixed frames, seeded.
#pragma once

#include <functional>
#include <stdexcept>

#include "engine/core/engine.h"
#include "game/autoplay/battle_autoplay.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/autoplay.h"
#include "game/scenes/battle_scene.h"
#include "game/support/shipped_battle_test.h"

namespace autoplay_test {

class AutoplayRun : public test_support::ShippedBattleEngine {
  public:
    // feverLessonSeen: the store already says the first fever lesson was given, so it never shows.
    AutoplayRun(int stageIdx, uint32_t seed, game::AutoplaySkill skill, bool feverLessonSeen = true) {
        Prepare(seed);
        if (feverLessonSeen) store->SetString(game::BattleModel::kFeverOnboardKey, "true");
        game::RegisterBattleScene(e, Data(), &projectiles);
        bot = game::StartBattleAutoplay(e, 0, &projectiles, skill);
        Start(stageIdx);
    }
    ~AutoplayRun() {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
    // Loads the battle scene on stage stageIdx (0-based).
    void Start(int stageIdx) {
        if (!game::StartStage(stageIdx, Data().Game).empty()) throw std::runtime_error("no such stage");
        e.LoadScene(game::BattleModel::kBattleScene);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(test_support::kDt);
    }
    // Runs frames until pred holds after one; returns how many ran, or -1 after maxFrames.
    int Until(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 1; i <= maxFrames; ++i) {
            e.Frame(test_support::kDt);
            if (pred()) return i;
        }
        return -1;
    }
    static game::BattleModel& Model() { return *game::BattleModel::Instance(); }
    static game::Turn Phase() { return game::TurnManager::Instance()->CurrentTurn(); }
    static bool Decided() {
        const game::BattleModel* m = game::BattleModel::Instance();
        return m && m->Result() != game::BattleModel::ResultState::Playing;
    }
    game::Autoplay& Board() { return *bot->GetObject().GetComponent<game::Autoplay>(); }

    engine::Weak<game::BattleAutoplay> bot;
};

}  // namespace autoplay_test
