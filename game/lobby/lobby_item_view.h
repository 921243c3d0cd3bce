// The lobby's item view (one page per stage) and the click sound of its play button, as templates.
// Pieces are placed on the 1080 x 1920 reference screen, as the HUD's are.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Engine;
}

namespace game::lobby {

inline constexpr const char* kStageItemTemplate = "UIOutgameStageItem";
inline constexpr const char* kButtonClickSfxTemplate = "ButtonClickSfx";

// One page of the list: the whole width of the screen, the height of the list's window.
inline constexpr engine::Vec2 kStageItemSize{1080.0f, 1500.0f};

// Registers both templates (once per engine).
void RegisterLobbyTemplates(engine::Engine& engine);

}  // namespace game::lobby
