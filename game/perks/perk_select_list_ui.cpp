/*
 * Runs one choice as a coroutine: SelectPerk fills the slots, stops game time and waits on a
 * shared Pending record, which OnSelect completes when a slot reports its perk. The routine holds
 * its own share of the record, so its wait does not depend on the panel's members. Whichever ends
 * the choice, Close or OnDestroy, has to set the time scale back to 1.
 */
#include "game/perks/perk_select_list_ui.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace game {

void PerkSelectListUI::Awake() {
    for (auto& item : Items)
        if (auto* i = item.Get())
            i->OnSelect = [self = engine::WeakOf(this)](const PerkData* perk) {
                if (auto* list = self.Get()) list->OnSelect(perk);
            };
}

engine::Routine PerkSelectListUI::SelectPerk(std::vector<const PerkData*> perks, const PerkData*& chosen) {
    chosen = nullptr;
    const auto self = engine::WeakOf(this);
    if (auto* o = Obj.Get()) o->SetActive(true);
    GetEngine().GetTime().timeScale = 0.0f;
    auto pending = std::make_shared<Pending>();
    source = pending;
    offered.clear();
    // Real time, as game time stands still: opened at 12.0 with a guard of 0.5, the slots take
    // presses from 12.5.
    guardUntil = GetEngine().GetTime().unscaledTime + double(OpenGuardSeconds);
    for (size_t i = 0; i < Items.size(); ++i) {
        PerkSelectItemUI* item = Items[i].Get();
        if (!item) continue;
        item->IgnorePressesUntil(guardUntil);
        // With two candidates and three slots, the third slot is switched off.
        const bool shown = i < perks.size();
        if (shown) {
            item->Init(perks[i]);
            offered.push_back(perks[i]);
        }
        item->GetObject().SetActive(shown);
    }

    // A named awaiter: the compiler mishandles a temporary one whose lambda holds owning captures.
    engine::WaitUntil clicked{[self, pending] { return !self || pending->completed; }};
    co_await clicked;
    // A panel destroyed meanwhile has put the time scale back already (OnDestroy).
    if (!self) co_return;
    // If another SelectPerk has replaced source meanwhile, the panel and the stopped time belong
    // to that choice and stay as they are.
    if (source == pending) Close();
    chosen = pending->result;
}

bool PerkSelectListUI::AcceptsPresses() const {
    return source && GetEngine().GetTime().unscaledTime >= guardUntil;
}

void PerkSelectListUI::OnSelect(const PerkData* perkData) {
    // The first pick stands: a second click before the routine resumes changes nothing.
    if (!source || source->completed || !perkData) return;
    source->result = perkData;
    source->completed = true;
}

std::optional<engine::Rect> PerkSelectListUI::SlotScreenRect(int slot) const {
    if (!source || slot < 0 || size_t(slot) >= offered.size() || size_t(slot) >= Items.size()) return {};
    const PerkSelectItemUI* item = Items[size_t(slot)].Get();
    if (!item || !item->GetObject().ActiveInHierarchy()) return {};
    const auto* rect = item->GetObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return {};
    return rect->ScreenRect();
}

void PerkSelectListUI::Close() {
    if (auto* o = Obj.Get()) o->SetActive(false);
    GetEngine().GetTime().timeScale = 1.0f;
    source.reset();
    offered.clear();
}

void PerkSelectListUI::OnDestroy() {
    // Leaving the scene with a choice open must not leave the next scene's time stopped.
    if (source) GetEngine().GetTime().timeScale = 1.0f;
}

}  // namespace game
