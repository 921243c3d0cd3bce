// The board's templates: cells and bombs of every colour, the chain line, the order-number and count
// labels, the destruction effects and the energy trail. Registered with an engine by the board's
// scene builder; each name below is what the copies are made from.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/common/cell_color.h"
#include "game/board/cell_template.h"

namespace engine {
class Engine;
}

namespace game {

struct BoardData;

namespace board_templates {
inline constexpr const char* kChainLine = "ChainLine";
inline constexpr const char* kCellNumber = "CellNumber";
inline constexpr const char* kCellMultiplier = "CellMultiplier";
inline constexpr const char* kEnergyTrail = "EnergyTrail";
}  // namespace board_templates

// The colours of the board, in template order.
inline constexpr CellColor kBoardColors[] = {CellColor::Heart, CellColor::Blue, CellColor::Purple,
                                             CellColor::Yellow, CellColor::Green};

std::string CellTemplateName(CellColor color);   // "Cell_Blue"
std::string BombTemplateName(CellColor color);   // "BombCell_Blue"
std::string PopTemplateName(CellColor color);    // the destruction effect of a cell
std::string BlastTemplateName(CellColor color);  // the destruction effect of a bomb

// The names RegisterBoardTemplates registers besides the normal cells: bombs, destruction effects,
// the chain line, the labels and the energy trail. A normal-cell template by one of these names would
// be replaced by it.
std::vector<std::string> BoardTemplateNames();

// Registers every board template. Normal cells use the given names and colours (an empty list gives
// one Cell_<Colour> per colour); trails fly to trailTarget.
void RegisterBoardTemplates(engine::Engine& engine, const BoardData& data,
                            const std::vector<CellTemplate>& cellPrefabs,
                            engine::Weak<engine::Object> trailTarget);

// One normal-cell template per board colour, named by CellTemplateName.
std::vector<CellTemplate> DefaultCellPrefabs();
std::vector<CellTemplate> DefaultBombs();

}  // namespace game
