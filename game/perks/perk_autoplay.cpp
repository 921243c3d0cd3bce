#include "game/perks/perk_autoplay.h"

#include <algorithm>

#include "game/perks/perk_manager.h"

namespace game {

namespace {

bool UnlocksColour(const PerkData& perk) {
    return std::any_of(perk.Effects.begin(), perk.Effects.end(),
                       [](const PerkEffectData& e) { return e.Type == PerkEffectType::ColorUnlocked; });
}

}  // namespace

int ChooseAutoplayPerkSlot(const std::vector<const PerkData*>& offered,
                           const std::function<int(CellColor)>& levelOf) {
    if (offered.empty()) return -1;
    for (size_t i = 0; i < offered.size(); ++i)
        if (offered[i] && UnlocksColour(*offered[i])) return int(i);
    int best = -1, bestLevel = 0;
    for (size_t i = 0; i < offered.size(); ++i) {
        if (!offered[i] || offered[i]->Color == CellColor::Normal) continue;
        const int level = levelOf ? levelOf(offered[i]->Color) : 0;
        if (level > bestLevel) best = int(i), bestLevel = level;
    }
    return best >= 0 ? best : 0;
}

std::optional<AutoplayPerkClick> ChooseAutoplayPerkClick() {
    const PerkManager* perks = PerkManager::Instance();
    if (!perks) return {};
    const PerkSelectListUI* list = perks->PerkSelectListUI.Get();
    if (!list || !list->IsOpen()) return {};
    const auto& offered = list->Offered();
    const int slot = ChooseAutoplayPerkSlot(offered, [perks](CellColor c) { return perks->GetLevel(c); });
    if (slot < 0) return {};
    auto rect = list->SlotScreenRect(slot);
    if (!rect) return {};
    return AutoplayPerkClick{slot, offered[size_t(slot)], *rect, list->AcceptsPresses()};
}

}  // namespace game
