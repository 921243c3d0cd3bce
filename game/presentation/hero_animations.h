// The hero cat's authored animator and the hit-point bar's, built in code.
//
// The hero is a figure of parts, found by these paths under the animated object:
//   Figure                      moved as a whole through HeroRig ("LeapY", "LungeX", "ShakeX") and
//                               squashed by its scale
//   Figure/Tail, Figure/PawLeft, Figure/PawRight, Figure/Head, Figure/Head/EarLeft, .../EarRight
//   Figure/Head/Eyes<Look>      one per look in kHeroEyeLooks, exactly one shown at a time
//   Figure/Head/Bandage, Figure/Head/Sweat, Figure/Slash
// Parts move by UiAnimProps offsets, turn about their own pivots, and show or hide.
//
// Layers: "Base" holds the poses (idle, attacking at the pace of "Aspd", the three combo moves picked
// by "ComboRand", the bomb, the hit, the half-hit-points slump, the fever, "Attack_Finish", and the
// win and loss, which nothing leaves); "Bruise" shows the plaster while "Attacked" holds; "Tired"
// shows the sweat while "HPLow" holds.
#pragma once

#include <array>
#include <memory>

#include "engine/anim/controller.h"

namespace game {

inline constexpr std::array<const char*, 6> kHeroEyeLooks = {"Open", "Fierce", "Happy", "Hurt", "Tired", "Sad"};

// The base layer's state names besides "Attack_Finish".
namespace hero_states {
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kAttack = "Attack";
inline constexpr const char* kCombo1 = "Combo1";
inline constexpr const char* kCombo2 = "Combo2";
inline constexpr const char* kCombo3 = "Combo3";
inline constexpr const char* kBomb = "Bomb";
inline constexpr const char* kHurt = "Hurt";
inline constexpr const char* kHpDown = "HPDown";
inline constexpr const char* kFever = "Fever";
inline constexpr const char* kWin = "Win";
inline constexpr const char* kLose = "Lose";
inline constexpr const char* kBruised = "Bruised";
inline constexpr const char* kTired = "Tired";
}  // namespace hero_states

// Shared by every hero: it never changes once built.
std::shared_ptr<const engine::AnimatorController> HeroController();
// "Idle", and "Hurt": a short jolt of the bar, then back.
std::shared_ptr<const engine::AnimatorController> HpBarController();

}  // namespace game
