/*
 * Turns the stage table and the stored progress into the list's entries, then sets the pager to
 * the stage to play next. The base layout calls InitObj to fill a view with an entry. Everything
 * happens once, in Awake, so StageTable and ScrollViewPage must be set before it runs.
 */
#include "game/lobby/ui_outgame_stage_list.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "game/analytics/analytics_manager.h"
#include "game/battle/battle_model.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"

namespace game {

void UIOutgameStageList::Awake() {
    ReusableVerticalLayout::Awake();
    const std::string who = engine::DescribeComponent(*this);
    if (!StageTable) throw std::runtime_error(who + ": no stage table (StageTable)");
    if (StageTable->Stages.empty()) throw std::runtime_error(who + ": the stage table lists no stage");
    if (!ScrollViewPage) throw std::runtime_error(who + ": no pager (ScrollViewPage)");

    const StageProgression& progression = Storage::GetStageProgression();
    const int size = int(StageTable->Stages.size());
    const int n = int(progression.Stages.size());
    Init(CreateStageInfoList(*StageTable, progression));
    if (::ScrollViewPage* pager = ScrollViewPage.Get()) {
        pager->count = size;
        // With 10 stages and 3 stored, page 3 opens, which is the fourth stage; with all 10
        // stored, min(10, 9) keeps it on the last page.
        pager->SetPage(std::min(n, size - 1));
    }

    // A first run goes straight into the first stage; the lobby is seen after it.
    const StageInfo& first = data.front();
    if (!first.isCleared) {
        // The same handover as the item's ToInGame: the stage is stored before the scene is
        // loaded.
        StageDataHolder::StageData = first.stageData;
        StageDataHolder::StageIdx = first.stageIdx;
        GetEngine().LoadScene(BattleModel::kBattleScene);
        AnalyticsManager::StageStart(first.stageIdx, false, first.ClearInfo.HpPercent);
    }
}

UIOutgameStageItem* UIOutgameStageList::ShowingItem(int idx) const {
    if (!IsShowing(idx)) return nullptr;
    return GetShowingObj(idx).GetComponent<UIOutgameStageItem>();
}

void UIOutgameStageList::InitObj(UIOutgameStageItem& obj, const StageInfo& entry) {
    obj.Init(entry);
}

void UIOutgameStageList::ReleaseObj(UIOutgameStageItem&, const StageInfo&) {}

}  // namespace game
