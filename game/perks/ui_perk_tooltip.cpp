/*
 * Writes the words into the locked or the unlocked label and shows that label's parent while
 * hiding the other's; StageLocked and Locked share the locked label and differ only in their
 * words.
 */
#include "game/perks/ui_perk_tooltip.h"

#include "engine/core/object.h"

namespace game {

namespace {

void ShowParent(engine::ui::Label* label, bool shown) {
    if (!label) return;
    // A label without a parent object keeps the visibility it had.
    if (engine::Object* parent = label->GetObject().Parent()) parent->SetActive(shown);
}

}  // namespace

void UIPerkTooltip::SetTooltip(PerkState perkState, const std::string& tooltipText) {
    engine::ui::Label* locked = lockedText.Get();
    engine::ui::Label* unlocked = unlockedText.Get();
    switch (perkState) {
        case PerkState::StageLocked:
        case PerkState::Locked:
            if (locked) locked->text = tooltipText;
            ShowParent(locked, true);
            ShowParent(unlocked, false);
            return;
        case PerkState::Unlocked:
            if (unlocked) unlocked->text = tooltipText;
            ShowParent(locked, false);
            ShowParent(unlocked, true);
            return;
    }
}

}  // namespace game
