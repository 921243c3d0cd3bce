// The board's scene singleton: turns the player's touch into a chain and the release into its
// destruction.
//
//   input rule (each frame)   pick the cell under the finger, select its chain or a bomb's blast area,
//                             and on release spend a touch and start the destruction sequence
//   drawing                   lines to each cell's parent and order numbers, layer by layer
//   physics freeze            the world stands still while a finger is down and while a chain is
//                             destroyed, in the player's own phases
//   destruction               cells vanish layer by layer and send trails; long chains leave bombs;
//                             blasts push the others and set off the bombs they caught, in turn
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "game/common/cell_color.h"
#include "game/common/turn.h"
#include "game/board/board_links.h"
#include "game/board/board_stats.h"
#include "game/board/cell_template.h"
#include "game/board/chain_search.h"
#include "lib/engine/singleton_behaviour_on_scene.h"

namespace engine {
class Camera;
class Physics;
}  // namespace engine

namespace game {

class Cell;
class CellLineRender;
class FxTrailPool;

class CellManager : public TesselLib::Engine::SingletonBehaviourOnScene<CellManager> {
  public:
    enum class State { Idle = 0, DestroyChain = 1, BombDelay = 2 };

    struct SelectedEntry {
        int depth = 0;
        engine::Weak<Cell> cell;
        engine::Weak<Cell> parent;  // empty for the root
    };

    // --- authored ---
    std::vector<CellTemplate> CellPrefabs;  // normal cells, one per colour
    std::vector<SelectedEntry> SelectedCells;
    engine::Weak<FxTrailPool> TrailPool;
    std::string line;  // CellLineRender template
    std::vector<engine::Weak<CellLineRender>> lines;
    std::string cellNumber;      // order-number label template (a TextRenderer)
    std::string cellMultiplier;  // count label template, removes itself
    engine::Weak<engine::Object> CellNumberSpawner;
    float setDelay = 0.05f;  // real seconds before each deeper layer of the drawing
    float destroyDelayNormal = 0.06f;
    float destroyDelayFever = 0.03f;
    float bombDestroyBombDelayNormal = 0.25f;
    float bombDestroyBombDelayFever = 0.15f;
    float cellDistance = 1.25f;
    float bombDistance = 1.8f;
    float bombDistanceIncrement = 0.12f;
    float bombScaleIncrement = 0.04f;
    float bombForce = 2.0f;
    // How far from a cell's centre a press that hits no collider still takes the cell.
    float pickReach = 0.0f;
    std::vector<CellTemplate> bombs;  // one per colour
    engine::Sprite blueUpgrade, purpleUpgrade, yellowUpgrade, greenUpgrade, pinkUpgrade;
    // Where new bombs are placed in the hierarchy (the cells' parent); empty: at the root.
    engine::Weak<engine::Object> bombParent;
    BoardLinks Links;

    // --- state ---
    State CurState() const { return curState; }
    Cell* SelectedCell() const;
    float DestroyDelay() const;
    float BombDestroyBombDelay() const;
    const BoardStats& Stats() const { return stats; }
    size_t ShownNumberCount() const;  // order-number labels now shown
    // Presses the busy board answered with its "not yet" dip instead of a chain.
    int NotYetShown() const { return notYetShown; }

    // --- operations ---
    void SelectCell(Cell* newCell);
    bool IsPointerOverUI() const;
    bool IsTimeStopped() const;
    // The upgraded picture of a colour; empty for Normal.
    const engine::Sprite* UpgradeSprite(CellColor color) const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void SetSelectedCells(Cell* root);
    void SetBombDestroyTarget(Cell* root);
    void DrawChain();
    void ClearDraw();
    engine::Routine DrawSequence();
    engine::Routine CellSizeAnimation(engine::Weak<Cell> cell, float duration, float peak);
    Cell* PickCell(engine::Vec2 world, engine::Physics* physics) const;
    void ShowNotYet(Cell* cell);

    engine::Routine DestroyChain();
    int CountToScore(int count, const Cell& cell);
    void CreateBomb(engine::Vec2 spawnPos, int destroyCount, CellColor color);
    void RefreshTouchDisplay();
    void ShowCountLabel(engine::Vec2 at, int count);

    Turn Phase() const;
    const engine::Camera* MainCamera();
    bool PointerHeld() const;

    State curState = State::Idle;
    bool selected = false;
    int notYetShown = 0;
    std::vector<engine::Weak<engine::Object>> cellNumbers;  // the number labels now shown
    engine::RoutineHandle drawing;
    engine::Weak<engine::Camera> mainCamera;  // found once: looking it up walks the whole scene
    BoardStats stats;

    // Search buffers, reused so a selection allocates little.
    std::vector<Cell*> candidates;
    std::vector<engine::Vec2> candidatePoints;
    std::vector<ChainNode> chain;
    ChainSearchScratch scratch;
};

}  // namespace game
