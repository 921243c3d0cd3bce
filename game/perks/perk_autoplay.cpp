/*
 * Picks a perk slot for the built-in player and turns it into a screen click. The public functions
 * first look for an open list through PerkManager and give an empty result, or 0, without one. The
 * choice itself depends only on its arguments.
 */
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
    // Starting at 0 keeps unopened colours out, and the strict comparison lets the earliest slot
    // win a tie: levels 0, 2, 2 pick slot 1. Normal perks and null entries are passed over.
    int best = -1, bestLevel = 0;
    for (size_t i = 0; i < offered.size(); ++i) {
        if (!offered[i] || offered[i]->Color == CellColor::Normal) continue;
        const int level = levelOf ? levelOf(offered[i]->Color) : 0;
        if (level > bestLevel) best = int(i), bestLevel = level;
    }
    return best >= 0 ? best : 0;
}

namespace {

const PerkSelectListUI* OpenAutoplayPerkList() {
    const PerkManager* perks = PerkManager::Instance();
    const PerkSelectListUI* list = perks ? perks->PerkSelectListUI.Get() : nullptr;
    return list && list->IsOpen() ? list : nullptr;
}

std::optional<AutoplayPerkClick> AutoplayPerkClickIn(const PerkSelectListUI& list, int slot) {
    const auto& offered = list.Offered();
    if (slot < 0 || slot >= int(offered.size())) return {};
    auto rect = list.SlotScreenRect(slot);
    if (!rect) return {};
    // The click is returned even while the list takes no presses; the caller has to check Ready.
    return AutoplayPerkClick{slot, offered[size_t(slot)], *rect, list.AcceptsPresses()};
}

}  // namespace

std::optional<AutoplayPerkClick> ChooseAutoplayPerkClick() {
    const PerkSelectListUI* list = OpenAutoplayPerkList();
    if (!list) return {};
    // Not null here: the open list was reached through this same instance.
    const PerkManager* perks = PerkManager::Instance();
    const int slot =
        ChooseAutoplayPerkSlot(list->Offered(), [perks](CellColor c) { return perks->GetLevel(c); });
    return AutoplayPerkClickIn(*list, slot);
}

int OpenAutoplayPerkChoiceSize() {
    const PerkSelectListUI* list = OpenAutoplayPerkList();
    return list ? int(list->Offered().size()) : 0;
}

std::optional<AutoplayPerkClick> AutoplayPerkClickOn(int slot) {
    const PerkSelectListUI* list = OpenAutoplayPerkList();
    if (!list) return {};
    return AutoplayPerkClickIn(*list, slot);
}

}  // namespace game
