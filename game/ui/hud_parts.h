// The pieces BuildBattleHud puts together, one function per part of the screen.
#pragma once

#include "engine/core/object.h"
#include "game/ui/battle_hud_builder.h"

namespace game {
struct BattleCore;
struct GameData;
}  // namespace game

namespace game::hud {

// Sorted from back to front: each one a full-screen layer under the canvas.
struct HudLayers {
    engine::Object* redScreen = nullptr;
    engine::Object* onboarding = nullptr;
    engine::Object* top = nullptr;
    engine::Object* middle = nullptr;
    engine::Object* notices = nullptr;
    engine::Object* numbers = nullptr;
    engine::Object* blocker = nullptr;
    engine::Object* results = nullptr;
};
HudLayers AddLayers(engine::Object& canvasRoot);

void BuildTopStrip(engine::Object& layer, BattleHud& hud);
void BuildMiddleBand(engine::Object& layer, engine::Object& notices, const BattleCore& core,
                     const GameData& data, BattleHud& hud);
// The core's overlays: red screen, input blocker, onboarding, reminder, phase-notice parent; and the
// stage banner, linked into the core's turn cycle.
void BuildOverlays(const HudLayers& layers, const BattleCore& core, const GameData& data, BattleHud& hud);
void BuildResultPanels(engine::Object& layer, const BattleCore& core, const GameData& data, BattleHud& hud);

// Moves one of the core's objects under a HUD layer, over the whole of it.
engine::Object& Adopt(const engine::Weak<engine::Object>& object, engine::Object& layer);

}  // namespace game::hud
