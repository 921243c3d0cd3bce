/*
 * Wires the three result buttons to their scene changes through weak bindings. The handlers share
 * one flag, so the first choice that goes through shuts out the others. Replay and next stage are
 * left to the battle model, while the lobby choice falls back to queuing a stage itself.
 */
#include "game/ui/ui_result_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/battle/battle_model.h"
#include "game/stages/stage_data_holder.h"
#include "game/common/stage_table.h"

namespace game {

void UIResultButtons::Awake() {
    if (auto* b = lobbyButton.Get()) b->onClick.Subscribe(engine::BindWeak(this, &UIResultButtons::ToLobby));
    if (auto* b = replayButton.Get()) b->onClick.Subscribe(engine::BindWeak(this, &UIResultButtons::Replay));
    if (auto* b = nextButton.Get()) b->onClick.Subscribe(engine::BindWeak(this, &UIResultButtons::NextStage));
}

void UIResultButtons::OnEnable() {
    // Decided again each time the panel is enabled, from the stage index held at that moment.
    if (auto* b = nextButton.Get()) b->GetObject().SetActive(HasNextStage());
}

bool UIResultButtons::HasNextStage() const {
    const int next = StageDataHolder::StageIdx + 1;
    // With 5 stages, index 3 gives 4 and passes, while index 4 gives 5 and fails. An index of -1
    // gives 0, the first entry.
    return stageTable && next >= 0 && next < int(stageTable->Stages.size());
}

void UIResultButtons::ToLobby() {
    BattleModel* model = BattleModel::Instance();
    if (leaving || !model) return;
    leaving = true;
    if (GetEngine().HasScene(BattleModel::kLobbyScene)) {
        model->ToLobby();
        return;
    }
    // No lobby yet: the first stage, queued the way replay and next stage queue theirs, because the
    // departing scene clears the current selection.
    if (stageTable && !stageTable->Stages.empty()) {
        StageDataHolder::QueuedStageData = &stageTable->Stages.front();
        StageDataHolder::QueuedStageIdx = 0;
    }
    GetEngine().LoadScene(BattleModel::kBattleScene);
}

void UIResultButtons::Replay() {
    BattleModel* model = BattleModel::Instance();
    if (leaving || !model) return;
    leaving = true;
    model->Replay();
}

void UIResultButtons::NextStage() {
    BattleModel* model = BattleModel::Instance();
    // A press with no next stage returns before the flag is set, so the other buttons still work.
    if (leaving || !model || !HasNextStage()) return;
    leaving = true;
    model->NextStage();
}

}  // namespace game
