/*
 * Adds up the movement floats written by the hero's clips and offsets the figure from its resting
 * place. Awake records that place and the motion setting; after that, a written float or a changed
 * setting leads to Apply.
 */
#include "game/presentation/hero_rig.h"

#include "engine/ui/rect_transform.h"
#include "game/settings/game_settings.h"

namespace game {

// Each setter stores its own value and reapplies the sum, so the order in which the clips write
// them does not matter.
HeroRig::HeroRig() {
    RegisterAnimatedFloat(kLeapY, [this](float v) {
        leap = v;
        Apply();
    });
    RegisterAnimatedFloat(kLungeX, [this](float v) {
        lunge = v;
        Apply();
    });
    RegisterAnimatedFloat(kShakeX, [this](float v) {
        shake = v;
        Apply();
    });
}

void HeroRig::Awake() {
    settings = &GameSettings::Of(GetEngine());
    reduced = settings->ReducedMotion();
    if (engine::Object* f = figure.Get())
        if (auto* rect = f->GetComponent<engine::ui::RectTransform>()) rest = rect->anchoredPosition;
}

// Before the animator's step, so a change of the setting shows in the same frame.
void HeroRig::Update() {
    const bool now = settings->ReducedMotion();
    if (now == reduced) return;
    reduced = now;
    Apply();
}

void HeroRig::Apply() {
    // Lunge 10, shake -3 and leap 20 give (7, 20). The floats are kept while motion is reduced, so
    // switching it back on restores the current movement at once.
    displacement = reduced ? engine::Vec2{} : engine::Vec2{lunge + shake, leap};
    if (engine::Object* f = figure.Get())
        if (auto* rect = f->GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition = rest + displacement;
}

}  // namespace game
