// The HUD's motions, built in code: the turn indicator's states, the colour gauges' flash, the win
// stars and their holder, the floating numbers, the count pop and the notices' pop-and-fade.
// Tracks on UI objects move them through UiAnimProps ("OffsetX"/"OffsetY") and fade them through
// its colour; scale and rotation go to the object itself.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

namespace game::hud {

// "Idle" plus the indicator's "Bump", "Attack", "Bump_Small" (each back to "Idle" when done) and the
// looping "Fever".
std::shared_ptr<const engine::AnimatorController> TurnIndicatorController();
// A gauge that pulses on the trigger "Attack" (a colour attack fired from it).
std::shared_ptr<const engine::AnimatorController> EnergyGaugeController();
// A star that pops in from nothing; its object starts at scale 0.
std::shared_ptr<const engine::AnimatorController> StarController();
// The star row rising by `rise` layout units.
std::shared_ptr<const engine::AnimatorController> StarHolderController(float rise);
// A number under the child "Text" that pops, rises and fades over `duration` seconds in "Play".
std::shared_ptr<const engine::AnimatorController> DamageNumberController(float duration);

// "+n" popping in and fading after a while.
std::shared_ptr<const engine::AnimClip> CountPopClip();
// A notice that pops in, holds and fades out over `length` seconds.
std::shared_ptr<const engine::AnimClip> NoticeClip(float length);

inline constexpr float kDamageNumberSeconds = 0.8f;
// How far (UI units) a damage number rises over its life, at an even pace.
inline constexpr float kDamageNumberRise = 90.0f;
inline constexpr float kStarRise = 60.0f;

}  // namespace game::hud
