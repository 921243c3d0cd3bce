#include "game/ui/ui_result_win.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/battle/battle_model.h"
#include "game/stages/storage.h"

namespace game {

namespace {

void Enable(const engine::Weak<engine::Animator>& animator) {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
}

}  // namespace

int UIResultWin::CurrentHpPercent() {
    // The battle's own figure: the stored list's last record belongs to another stage after a
    // replay, and a stage cleared before keeps its best percentage rather than this battle's.
    if (const BattleModel* model = BattleModel::Instance())
        return model->playerMaxHp == 0 ? 0 : model->playerCurHp() * 100 / model->playerMaxHp;
    const auto& stages = Storage::GetStageProgression().Stages;
    return stages.empty() ? 0 : stages.back().HpPercent;
}

void UIResultWin::Init() {
    const BattleModel* model = BattleModel::Instance();
    const bool notSaved = model && model->ProgressNotSaved();
    if (engine::ui::Label* notice = progressNotSavedText.Get())
        notice->GetObject().SetActive(notSaved);
    else if (notSaved)
        engine::log::ErrorF("hud", "the win panel has no notice to say the progress could not be saved");
    GetObject().SetActive(true);
    starSequence = StartRoutine(StarSequence());
}

void UIResultWin::MoveStarsUp() {
    Enable(StarHolder);
}

engine::Routine UIResultWin::StarSequence() {
    hpPercent = CurrentHpPercent();
    if (auto* label = hpText.Get()) label->text = fmt::format("{}% HP left", hpPercent);
    const engine::Weak<engine::Animator>* stars[3] = {&Star1, &Star2, &Star3};
    for (int i = 0; i < 3; ++i) {
        // The waits come whether or not the star before showed, so the panel keeps one rhythm.
        co_await engine::WaitSeconds{NextStarShowDelay};
        if (hpPercent >= kStarThresholds[i]) Enable(*stars[i]);
    }
}

}  // namespace game
