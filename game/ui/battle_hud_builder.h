// The battle HUD for the portrait screen, built under a canvas while the battle scene is assembled:
//   top strip (0-184 px of the 1080 x 1920 reference): stage, experience, monsters, hit points
//   battle area: floating damage numbers; the count pop above the hero's slot
//   middle band (944-1070 px, between the battle area and the board): the turn indicator on the
//     left, two colour gauges either side of the hero's slot (x 426-654) with the basic-attack count
//     under it, the fever gauge and button on the right where the thumb is
//   over the board: phase banners, the fever onboarding, the toasts and the reminder
//   result panels above everything: the win panel with its stars and the lose panel, each with
//     lobby, replay and (win, where the table goes on) next-stage buttons
// It also gives the battle core's overlay objects (panels, red screen, input blocker, fever
// reminder and onboarding, phase-notice parent) their place under the canvas and their pictures,
// adds the stage banner, registers the notice templates the core and the fever button create, hooks
// the win panel, the turn indicator and the banner into the core's links, and adds the touch effects.
//
// Left to the scene: the board's hooks of the count pop (AttackCountSumUI::CurState and
// TrailRemainCount), each colour attack's uiPrefab (energyWidgets), and the hero in its slot
// (heroSlot: 228 x 200 layout units, the hero standing on its bottom edge).
#pragma once

#include <array>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace engine {
class Engine;
}

namespace game {

struct BattleCore;
struct GameData;
class PlayerHpUI;
class PlayerExpUI;
class UIResultStats;
class BasicAttackCountUI;
class AttackCountSumUI;
class ColorEnergySliderUI;
class UIFeverGauge;
class UIFeverOnOff;
class UIFeverTimeBar;
class UIMonsterCount;
class UITurnCount;
class CurrentStageUI;
class UIResultWin;
class UIResultButtons;
class DamageUISpanwer;
class TouchVFX;
class StageStartNoticeUI;

struct BattleHud {
    engine::Weak<PlayerHpUI> hp;
    engine::Weak<PlayerExpUI> exp;
    engine::Weak<CurrentStageUI> stage;
    engine::Weak<UIMonsterCount> monsters;
    engine::Weak<BasicAttackCountUI> basicAttack;
    engine::Weak<AttackCountSumUI> attackSum;
    // Blue, Purple, Yellow, Green: the gauges and their widgets (a widget's animator pulses on the
    // trigger "Attack").
    std::array<engine::Weak<ColorEnergySliderUI>, 4> energies;
    std::array<engine::Weak<engine::Object>, 4> energyWidgets;
    engine::Weak<UIFeverGauge> feverGauge;
    engine::Weak<engine::ui::Button> feverButton;
    engine::Weak<UIFeverOnOff> feverOnOff;
    engine::Weak<UIFeverTimeBar> feverTime;
    engine::Weak<UITurnCount> turnCount;
    engine::Weak<UIResultWin> resultWin;
    engine::Weak<UIResultStats> resultStats;
    engine::Weak<UIResultButtons> winButtons, loseButtons;
    engine::Weak<DamageUISpanwer> damageNumbers;
    engine::Weak<engine::Object> healAnchor;
    engine::Weak<TouchVFX> touch;
    // The stage banner; the core's turn cycle starts it and waits for it (TurnLinks).
    engine::Weak<StageStartNoticeUI> banner;
    engine::Weak<engine::Object> heroSlot;
};

// canvasRoot: the battle scene's HUD canvas. core: what AddBattleCore returned, in the same scene.
BattleHud BuildBattleHud(engine::Engine& engine, engine::Object& canvasRoot, const BattleCore& core,
                         const GameData& data);

}  // namespace game
