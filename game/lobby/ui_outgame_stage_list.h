// The lobby's stage list: one page per stage of the table, in a recycling column under a pager.
// When it is created it reads the stored progress, opens on the live stage (the last one once all
// are cleared) and, while the first stage is not cleared yet, starts that stage at once.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "game/battle/stage_info.h"
#include "game/lobby/ui_outgame_stage_item.h"
#include "game/common/stage_table.h"
#include "lib/ui/reusable_vertical_layout.h"
#include "lib/ui/scroll_view_page.h"

namespace game {

class UIOutgameStageList
    : public Nadir::Lib::UI::Common::ReusableVerticalLayout<UIOutgameStageItem, StageInfo> {
  public:
    const game::StageTable* StageTable = nullptr;
    engine::Weak<::ScrollViewPage> ScrollViewPage;

    // The entries as built at creation.
    const std::vector<StageInfo>& Entries() const { return data; }
    // The view showing entry idx, or null while it is out of sight.
    UIOutgameStageItem* ShowingItem(int idx) const;

  protected:
    void Awake() override;
    void InitObj(UIOutgameStageItem& obj, const StageInfo& data) override;
    void ReleaseObj(UIOutgameStageItem& obj, const StageInfo& data) override;
};

}  // namespace game
