// When HUD pieces take their per-frame step relative to the battle's own components (order 0).
#pragma once

namespace game {

// Displays poll the battle after it has moved on this frame, so they show the frame's own state.
inline constexpr int kHudDisplayOrder = 100;
// The turn indicator steps before the turn cycle: the cycle may set the touches left during its own
// step, and the indicator's next step must see that as the previous state, not overwrite it first.
inline constexpr int kTurnIndicatorOrder = -10;

}  // namespace game
