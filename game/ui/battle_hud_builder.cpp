/*
 * Assembles the battle HUD: templates first, then the stacked layers, then the parts placed in
 * them, and last the links through which the battle core calls back into the HUD. The parts are
 * gathered in one BattleHud that the builders fill as they go, so later steps can use what earlier
 * ones stored.
 */
#include "game/ui/battle_hud_builder.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_model.h"
#include "game/battle/battle_scene_core.h"
#include "game/battle/turn_manager.h"
#include "game/ui/battle_speed.h"
#include "game/ui/damage_ui_spanwer.h"
#include "game/ui/hud_parts.h"
#include "game/ui/hud_templates.h"
#include "game/ui/touch_vfx.h"
#include "game/ui/ui_result_win.h"
#include "game/ui/ui_turn_count.h"
#include "lib/ui/ui_kit.h"

namespace game {

namespace hud {

namespace kit = Nadir::Lib::UI::Common::Kit;

// Layers are added from back to front, ending with Results, which lies above everything else; the
// place of a new layer in this list decides what it covers.
HudLayers AddLayers(engine::Object& canvasRoot) {
    engine::ui::RectTransform::Require(canvasRoot);
    auto layer = [&](const char* name) { return &kit::AddFill(canvasRoot, name).GetObject(); };
    HudLayers l;
    l.redScreen = layer("RedScreenLayer");
    l.onboarding = layer("OnboardingLayer");
    l.top = layer("HudTop");
    l.middle = layer("HudMiddle");
    l.notices = layer("Notices");
    l.numbers = layer("DamageNumbers");
    l.blocker = layer("InputBlockerLayer");
    l.results = layer("Results");
    return l;
}

// Moves one of the core's overlay objects under a HUD layer and stretches it to fill that layer.
// An object that no longer exists throws, so an incomplete core stops the build here.
engine::Object& Adopt(const engine::Weak<engine::Object>& object, engine::Object& layer) {
    engine::Object* o = object.Get();
    if (!o) throw std::invalid_argument("the battle HUD needs the battle core's overlay objects");
    o->SetParent(&layer, false);
    kit::Fill(engine::ui::RectTransform::Require(*o));
    return *o;
}

}  // namespace hud

BattleHud BuildBattleHud(engine::Engine& e, engine::Object& canvasRoot, const BattleCore& core,
                         const GameData& data) {
    // Registered before anything is built, because parts name their templates by key, as the
    // damage numbers and touch effects below do.
    hud::RegisterHudTemplates(e);
    BattleHud out;
    const hud::HudLayers layers = hud::AddLayers(canvasRoot);
    hud::BuildTopStrip(*layers.top, out);
    hud::AddBattleSpeedSwitch(*layers.top);
    hud::BuildMiddleBand(*layers.middle, *layers.notices, core, data, out);
    hud::BuildOverlays(layers, core, data, out);
    hud::BuildResultPanels(*layers.results, core, data, out);

    out.damageNumbers =
        engine::WeakOf(&layers.numbers->AddComponentWith<DamageUISpanwer>([&](DamageUISpanwer& s) {
            s.prefab = hud::kDamageNumberTemplate;
            // Copied at this moment, so whatever sets out.healAnchor has to run earlier.
            s.healAnchor = out.healAnchor;
        }));

    engine::Object& touch = e.CreateObject("TouchVFX");
    out.touch = engine::WeakOf(&touch.AddComponentWith<TouchVFX>([](TouchVFX& t) {
        t.touchVFX = hud::kTouchVfxTemplate;
        t.touchVFX_Loop = hud::kTouchVfxLoopTemplate;
    }));

    // The core's calls into the HUD. Each guards the HUD piece's lifetime.
    if (BattleModel* model = core.model.Get()) {
        // The links outlive this function, so they capture a weak handle by value; once the panel
        // is gone the call does nothing.
        engine::Weak<UIResultWin> win = out.resultWin;
        model->Links.ShowWinPanel = [win] {
            if (UIResultWin* w = win.Get()) w->Init();
        };
        model->Links.MoveStarsUp = [win] {
            if (UIResultWin* w = win.Get()) w->MoveStarsUp();
        };
    }
    if (TurnManager* turns = core.turns.Get()) {
        engine::Weak<UITurnCount> indicator = out.turnCount;
        turns->Links.ShowTurnCount = [indicator](int touches) {
            if (UITurnCount* t = indicator.Get()) t->ChangeTurnCountImage(touches);
        };
    }
    return out;
}

}  // namespace game
