// Builds the perk pieces of the battle scene: the perk manager with its choice panel, and the four
// colour tooltips of the HUD. Layout is in the 1080 x 1920 reference canvas units.
#pragma once

#include <array>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace game {

struct BulletTemplateSet;
struct GameData;
class PerkManager;
class PerkSelectListUI;
class UIPerkTooltipManager;

struct PerkPanel {
    engine::Weak<PerkManager> Manager;
    engine::Weak<PerkSelectListUI> List;
    engine::Weak<engine::Object> Panel;  // the panel object, shown while a choice is open
};

// Template-free paths of the panel's own pictures (under the assets root).
inline constexpr const char* kPerkSlotCardSprite = "perks/slot_card.svg";

// Adds the perk manager (holding data's perk table) and its choice panel under canvasRoot, a
// stretched UI object on a canvas (or the canvas itself). The panel covers the whole canvas and
// takes every touch while open, so build it after the rest of the HUD (it draws in sibling order)
// or on a canvas of its own with a higher sort order. Unless the scene wires another source, the
// manager hands its perk levels to the battle model's win record (Links.PerkLevel) before its first
// frame. data must outlive the scene.
PerkPanel BuildPerkPanel(engine::Engine& engine, engine::Object& canvasRoot, const GameData& data);

// Where a tooltip's words go inside a speech bubble of the given size, and how large they are drawn.
inline constexpr float kPerkTooltipFontSize = 32.0f;
engine::Rect PerkTooltipTextArea(engine::Vec2 bubble);

// Adds the tooltip manager and one tooltip inside each of the areas given for Blue, Purple, Yellow
// and Green (UI objects of the HUD; each tooltip stretches over its area). A null area gets none.
// Each tooltip tells of its colour's attack as bullets' projectile for it is authored, and of the
// stages of data's table; a colour with a tooltip but no projectile throws DataError naming it.
// data must outlive the scene; bullets is read only while building.
engine::Weak<UIPerkTooltipManager> BuildPerkTooltips(engine::Engine& engine, engine::Object& parent,
                                                     const std::array<engine::Object*, 4>& areas,
                                                     const GameData& data, const BulletTemplateSet& bullets);

}  // namespace game
