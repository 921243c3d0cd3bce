#include "game/perks/ui_perk_tooltip_manager.h"

#include "game/perks/perk_manager.h"
#include "game/stages/stage_data_holder.h"

namespace game {

PerkState PerkTooltipState(int stageIdx, int colorLevel) {
    if (stageIdx + 1 < kFirstPerkTooltipStage) return PerkState::StageLocked;
    if (colorLevel <= 0) return PerkState::Locked;
    return PerkState::Unlocked;
}

std::string PerkTooltipText(PerkState state, CellColor color) {
    switch (state) {
        case PerkState::StageLocked:
            return "Available after Stage 3";
        case PerkState::Locked:
            return "Skill Required";
        case PerkState::Unlocked:
            switch (color) {
                case CellColor::Blue:
                    return "Crash <sprite=1> to \nAoE damage";
                case CellColor::Purple:
                    return "Crash <sprite=2> to \nProjectile shatters when hits an enemy, \napplying slow "
                           "effect";
                case CellColor::Yellow:
                    return "Crash <sprite=3> to \nProjectile bounces 4 times";
                case CellColor::Green:
                    return "Crash <sprite=4> to \nProjectile rebounds off walls";
                default:
                    return {};
            }
    }
    return {};
}

void UIPerkTooltipManager::Update() {
    const PerkManager* perks = PerkManager::Instance();
    if (!perks) return;
    const int stageIdx = StageDataHolder::StageIdx;
    auto stateOf = [&](CellColor c) { return PerkTooltipState(stageIdx, perks->GetLevel(c)); };
    bluePerkState = stateOf(CellColor::Blue);
    purplePerkState = stateOf(CellColor::Purple);
    yellowPerkState = stateOf(CellColor::Yellow);
    greenPerkState = stateOf(CellColor::Green);
    auto show = [](const engine::Weak<UIPerkTooltip>& tooltip, PerkState state, CellColor c) {
        if (UIPerkTooltip* t = tooltip.Get()) t->SetTooltip(state, PerkTooltipText(state, c));
    };
    show(BluePerkTooltip, bluePerkState, CellColor::Blue);
    show(PurplePerkTooltip, purplePerkState, CellColor::Purple);
    show(YellowPerkTooltip, yellowPerkState, CellColor::Yellow);
    show(GreenPerkTooltip, greenPerkState, CellColor::Green);
}

}  // namespace game
