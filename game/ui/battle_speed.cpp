/*
 * Drives the engine's time scale from the battle phase and the stored speed setting. Toggle
 * changes only the setting and the caption; the next Update that finds the clock running and a
 * TurnManager applies it. Since Update rewrites the scale every frame, any other nonzero value set
 * elsewhere lasts only until then.
 */
#include "game/ui/battle_speed.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/battle/turn_manager.h"
#include "game/settings/game_settings.h"
#include "game/widgets/button_scale.h"
#include "game/widgets/hud_art.h"
#include "lib/ui/ui_kit.h"

namespace game {

// At speed 2, PlayerAttack and Enemy give 2 and every other phase gives 1; at speed 1 all phases
// give 1.
float BattleSpeed::ScaleFor(Turn phase, int speed) {
    if (speed != GameSettings::kFastBattleSpeed) return 1.0f;
    return phase == Turn::PlayerAttack || phase == Turn::Enemy ? float(GameSettings::kFastBattleSpeed) : 1.0f;
}

void BattleSpeed::Start() {
    // The button is built with the "x1" caption, so a stored x2 has to be shown here.
    ShowSpeed();
}

void BattleSpeed::Toggle() {
    GameSettings& settings = GameSettings::Of(GetEngine());
    settings.SetBattleSpeed(settings.BattleSpeed() == GameSettings::kFastBattleSpeed
                                ? GameSettings::kDefaultBattleSpeed
                                : GameSettings::kFastBattleSpeed);
    ShowSpeed();
}

void BattleSpeed::ShowSpeed() {
    if (engine::ui::Label* l = caption.Get())
        l->text = GameSettings::Of(GetEngine()).BattleSpeed() == GameSettings::kFastBattleSpeed ? kFastText
                                                                                                 : kNormalText;
}

void BattleSpeed::Update() {
    engine::Time& time = GetEngine().GetTime();
    // A stopped clock belongs to whoever stopped it (the perk choice); it is left alone.
    if (time.timeScale == 0.0f) return;
    const TurnManager* turns = TurnManager::Instance();
    if (!turns) return;
    time.timeScale = ScaleFor(turns->CurrentTurn(), GameSettings::Of(GetEngine()).BattleSpeed());
}

void BattleSpeed::OnDestroy() {
    // The lobby and the next battle start at the normal pace.
    engine::Time& time = GetEngine().GetTime();
    // A scale of 0 is kept here too, so whoever stopped the clock must start it again.
    if (time.timeScale != 0.0f) time.timeScale = 1.0f;
}

namespace hud {

BattleSpeed& AddBattleSpeedSwitch(engine::Object& layer) {
    namespace kit = Nadir::Lib::UI::Common::Kit;
    const kit::ButtonParts parts = kit::AddButton(layer, "BattleSpeed", kit::Anchor::Top, {916, 52, 124, 124},
                                                  art::kButtonSecondary, BattleSpeed::kNormalText, 48);
    engine::ui::Button& button = AddPressScale(parts);
    auto& speed = button.GetObject().AddComponentWith<BattleSpeed>(
        [&](BattleSpeed& s) { s.caption = engine::WeakOf(parts.caption); });
    // Bound weakly, so the button's subscription does not rely on the component still being alive
    // when a click arrives.
    button.onClick.Subscribe(engine::BindWeak(&speed, &BattleSpeed::Toggle));
    return speed;
}

}  // namespace hud

}  // namespace game
