// The templates the HUD provides: the notices the battle core and the fever button create (toasts,
// phase banners, fever banners, the flashes of a full gauge and of spent touches), the floating
// damage number and the touch effects. Registered only where the engine has none by that name yet,
// so a scene can bring its own.
#pragma once

namespace engine {
class Engine;
}

namespace game::hud {

inline constexpr const char* kDamageNumberTemplate = "HudDamageNumber";
inline constexpr const char* kTouchVfxTemplate = "TouchVfx";
inline constexpr const char* kTouchVfxLoopTemplate = "TouchVfxLoop";

// Seconds each kind of notice lives (it fades over its last part).
inline constexpr float kToastSeconds = 1.4f;
inline constexpr float kPhaseBannerSeconds = 1.0f;
inline constexpr float kFeverBannerSeconds = 1.2f;
inline constexpr float kTouchVfxSeconds = 0.5f;
inline constexpr float kTouchVfxLoopSeconds = 0.6f;
inline constexpr float kFeverReadyFlashSeconds = 0.8f;
inline constexpr float kAttackStartFlashSeconds = 0.5f;

// The texts the notices show.
inline constexpr const char* kNotYourTurnText = "Wait for your turn!";
inline constexpr const char* kNotFullText = "Fill the gauge first!";
inline constexpr const char* kYourTurnText = "YOUR TURN";
inline constexpr const char* kEnemyTurnText = "ENEMY TURN";
inline constexpr const char* kFeverReadyText = "FEVER READY!";
inline constexpr const char* kFeverStartText = "FEVER!";

void RegisterHudTemplates(engine::Engine& engine);

}  // namespace game::hud
