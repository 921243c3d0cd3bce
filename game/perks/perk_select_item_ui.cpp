/*
 * Fills a slot from a perk and turns its button's events into a pick, with the guard decided at
 * the press and remembered until the click.
 */
#include "game/perks/perk_select_item_ui.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/perks/perk_colors.h"

namespace game {

void PerkSelectItemUI::Init(const game::PerkData* perk) {
    perkData = perk;
    // The old picture and words stay, but OnClick has no perk to offer.
    if (!perk) return;
    if (auto* image = Image.Get()) image->sprite = perk->Image;
    if (auto* text = Text.Get()) text->text = perk->DescriptionEn;
    if (auto* caption = Caption.Get()) {
        caption->text = PerkLineName(perk->Color);
        caption->color = PerkLineColor(perk->Color);
    }
    animator = engine::WeakOf(GetObject().GetComponent<engine::Animator>());
}

void PerkSelectItemUI::OnClick() {
    if (pressIgnored) return;
    // A slot that was never filled offers nothing.
    if (OnSelect && perkData) OnSelect(perkData);
}

void PerkSelectItemUI::OnPress() {
    // With a guard until 12.5, a press at 12.4 released at 12.6 is still ignored.
    pressIgnored = GetEngine().GetTime().unscaledTime < ignoreUntil;
    if (pressIgnored) return;
    if (auto* a = animator.Get()) a->SetBool(kSelectedParameter, true);
}

void PerkSelectItemUI::OnDepress() {
    if (auto* a = animator.Get()) a->SetBool(kSelectedParameter, false);
}

}  // namespace game
