/*
 * Rewrites the label on each update from the battle's kill count and the current stage's total,
 * which reads 0 while there is no stage.
 */
#include "game/ui/ui_monster_count.h"

#include <fmt/format.h>

#include "game/battle/battle_model.h"
#include "game/stages/stage_data_holder.h"

namespace game {

void UIMonsterCount::Update() {
    const BattleModel* model = BattleModel::Instance();
    auto* label = Text.Get();
    if (!model || !label) return;
    const game::StageData* stage = StageDataHolder::StageData;
    label->text = fmt::format("{0}/{1}", model->KillCount, stage ? stage->TotalMonsterCount() : 0);
}

}  // namespace game
