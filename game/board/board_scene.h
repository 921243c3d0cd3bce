// The board half of the battle scene, in portrait: the well with its walls, floor and lid, the
// spawners across its top, the cell manager, the trails and their target on the battle display, and
// the cover that hides the board outside the player's phases. Also a "board" scene that plays the
// board alone over the battle core, for looking at the mechanic in isolation.
//
//   game::AddBoardModules(engine);                        // physics, input, haptics (once per engine)
//   game::BoardScene board = game::BuildBoard(engine, root, boardData);
//   game::LinkBoardToBattle(board, core);                 // after AddBattleCore
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/board/board_data.h"
#include "game/board/cell_template.h"

namespace engine {
class Engine;
}

namespace game {

class CellManager;
class FxTrailPool;
struct BattleCore;
struct GameData;

struct BoardScene {
    engine::Weak<engine::Object> board;  // parent of everything below
    engine::Weak<CellManager> manager;
    engine::Weak<FxTrailPool> trails;
    engine::Weak<engine::Object> trailTarget;  // the battle display may move it to its attack count
    engine::Weak<engine::Object> cells;        // parent of the cells and bombs
    engine::Weak<engine::Object> cover;
    std::vector<engine::Weak<engine::Object>> spawners;
};

// Adds the modules the board needs when the engine lacks them: physics, input and haptics.
void AddBoardModules(engine::Engine& engine);

// Builds the board under root while a scene is being built. cellPrefabs names the normal-cell
// templates in order (empty: one per colour, "Cell_<Colour>"). Needs the physics module.
BoardScene BuildBoard(engine::Engine& engine, engine::Object& root, const BoardData& data,
                      const std::vector<CellTemplate>& cellPrefabs = {});

// Wires the battle core's entries that the board answers: the board is idle, the physics goes back to
// automatic stepping, live cells take their upgraded look.
void LinkBoardToBattle(const BoardScene& board, BattleCore& core);

// The cell templates the authored game data lists, for BuildBoard.
std::vector<CellTemplate> CellPrefabsOf(const GameData& data);

// The main camera of the portrait layout: the board in the lower part, the battle above.
engine::Object& AddBoardCamera(engine::Engine& engine, engine::Object& root, const BoardData& data);

inline constexpr const char* kBoardSceneName = "board";

// Registers the "board" scene: the battle core with the board and nothing of the battle display but
// a stand-in that spends the attack stack, so the turns cycle. Both data must outlive the engine's
// use of the scene.
void RegisterBoardScene(engine::Engine& engine, const GameData& gameData, const BoardData& boardData);

}  // namespace game
