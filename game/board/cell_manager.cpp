/*
 * Runs the board's input in each Update: it finds the cell under pointer 0, selects the cells that
 * belong with it, and on release spends a touch and starts the destruction routine. SelectedCells
 * carries the result between these steps, and its front entry is read as the root to tell whether
 * the pick has changed. The state and the turn phase together decide whether a pick is allowed and
 * whether physics stands still.
 */
#include "game/board/cell_manager.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_tree.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/cell.h"
#include "game/sound/sound_effects.h"

namespace game {

namespace {

constexpr float kPickLength = 15.0f;

}  // namespace

void CellManager::Awake() {
    SingletonBehaviourOnScene::Awake();
    curState = State::Idle;
    GetEngine().GetTime().targetFrameRate = 60;
}

// Without a TurnManager the phase counts as Enemy, in which Update allows no pick and
// IsTimeStopped is false.
Turn CellManager::Phase() const {
    const TurnManager* turns = TurnManager::Instance();
    return turns ? turns->CurrentTurn() : Turn::Enemy;
}

const engine::Camera* CellManager::MainCamera() {
    const engine::Camera* cached = mainCamera.Get();
    if (cached && cached->IsActiveAndEnabled()) return cached;
    engine::Camera* found = engine::Camera::Main(GetEngine());
    mainCamera = engine::WeakOf(found);
    return found;
}

bool CellManager::PointerHeld() const {
    const engine::Input* input = GetEngine().GetModule<engine::Input>();
    return input && input->Pointer(0).held;
}

Cell* CellManager::SelectedCell() const {
    return SelectedCells.empty() ? nullptr : SelectedCells.front().cell.Get();
}

float CellManager::DestroyDelay() const {
    return Phase() == Turn::Fever ? destroyDelayFever : destroyDelayNormal;
}

float CellManager::BombDestroyBombDelay() const {
    return Phase() == Turn::Fever ? bombDestroyBombDelayFever : bombDestroyBombDelayNormal;
}

const engine::Sprite* CellManager::UpgradeSprite(CellColor color) const {
    switch (color) {
        case CellColor::Heart:
            return &pinkUpgrade;
        case CellColor::Blue:
            return &blueUpgrade;
        case CellColor::Purple:
            return &purpleUpgrade;
        case CellColor::Yellow:
            return &yellowUpgrade;
        case CellColor::Green:
            return &greenUpgrade;
        case CellColor::Normal:
            break;
    }
    return nullptr;
}

bool CellManager::IsPointerOverUI() const {
    return engine::ui::IsPointerOverUI(GetEngine(), 0);
}

// In the Player and Delay phases, a held pointer freezes the world except during BombDelay, and a
// released one leaves it frozen only during DestroyChain. So holding while Idle gives true,
// releasing while Idle gives false, and BombDelay gives false either way. In Fever the result is
// always false.
bool CellManager::IsTimeStopped() const {
    const bool held = PointerHeld();
    const bool busy = (held && curState != State::BombDelay) || (!held && curState == State::DestroyChain);
    const Turn phase = Phase();
    return busy && (phase == Turn::Player || phase == Turn::Delay);
}

void CellManager::Update() {
    engine::Engine& e = GetEngine();
    engine::Physics* physics = engine::PhysicsOf(e);
    // Set first so that every early return below leaves physics running; only the last line of
    // Update switches it to Script.
    if (physics) physics->SetSimulationMode(engine::SimulationMode::Automatic);

    const BattleModel* model = BattleModel::Instance();
    if (model && model->Result() != BattleModel::ResultState::Playing) return;

    const engine::Input* input = e.GetModule<engine::Input>();
    if (!input) return;
    const engine::PointerState& pointer = input->Pointer(0);
    const Turn phase = Phase();
    const engine::Object* onboard = model ? model->feverOnboardPanel.Get() : nullptr;
    const bool onboarding = onboard && onboard->ActiveInHierarchy();

    // A press and its release inside one frame (a quick click) leave the pointer up but count as
    // a touch, so the pick also runs on the frame of a press.
    const bool down = pointer.held || pointer.pressed;
    // In the Player phase a pick needs the Idle state; in Fever it is allowed in any state, so a
    // new chain can be picked while another is being destroyed.
    const bool canPick = (curState == State::Idle || phase == Turn::Fever) &&
                         (phase == Turn::Player || phase == Turn::Fever);
    if (down && !onboarding) {
        const engine::Camera* camera = MainCamera();
        if (canPick) {
            if (IsPointerOverUI()) {
                SelectCell(nullptr);
                selected = false;
            } else if (camera) {
                Cell* picked = PickCell(camera->ScreenToWorldPoint(pointer.position), physics);
                SelectCell(picked);
                selected = picked != nullptr;
            }
        } else if (pointer.pressed && camera && !IsPointerOverUI()) {
            // The press is kept: while the finger stays down the pick above takes it as soon as
            // the board is free. Until then the cells under it say the board is busy.
            ShowNotYet(PickCell(camera->ScreenToWorldPoint(pointer.position), physics));
        }
    }

    // This comes after the pick, so a press and release in one frame already has its selection
    // here. SelectedCells is not emptied at this point, so clearing the selected flag is what
    // keeps a later release from starting the same destruction again.
    if (pointer.released && !SelectedCells.empty() && selected) {
        selected = false;
        ClearDraw();
        if (TurnManager* turns = TurnManager::Instance()) turns->PlayerTouch();
        ++stats.Releases;
        StartRoutine(DestroyChain());
    }

    if (IsTimeStopped() && physics) physics->SetSimulationMode(engine::SimulationMode::Script);
}

Cell* CellManager::PickCell(engine::Vec2 world, engine::Physics* physics) const {
    if (physics) {
        // The manager is never turned, so its forward direction has no x or y: the cast is a point
        // query that reports the collider under the finger.
        const engine::RaycastHit2D hit = physics->Raycast(world, {0.0f, 0.0f}, kPickLength);
        if (engine::Object* o = hit.GetObject()) {
            Cell* c = o->GetComponent<Cell>();
            if (c && c->Exists()) return c;
            // A cell that is already being destroyed still blocks the point: the touch takes
            // nothing rather than jumping to a neighbour.
            if (c) return nullptr;
        }
    }
    // Nothing contains the point: the gap between cells takes the nearest one close enough.
    Cell* nearest = nullptr;
    // The search starts from the reach and compares with a strict less-than: at 0.5 a cell 0.49
    // away is taken and one at exactly 0.5 is not. At the default of 0 no cell is ever taken this
    // way.
    float best = pickReach;
    for (Cell* c : Cell::CellContainer) {
        if (!c->Exists()) continue;
        const float d = engine::Vec2::Distance(c->Position(), world);
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    return nearest;
}

void CellManager::SelectCell(Cell* newCell) {
    // Update calls this on each frame the pointer is held, so an unchanged root must return here,
    // or the chain would be redrawn and its sound repeated every time.
    if (newCell == SelectedCell()) return;
    ClearDraw();
    SelectedCells.clear();
    if (!newCell) return;
    if (newCell->type == CellType::bomb)
        SetBombDestroyTarget(newCell);
    else
        SetSelectedCells(newCell);
    DrawChain();
    PlaySound(Sfx::ChainSelect);
}

void CellManager::SetSelectedCells(Cell* root) {
    candidates.clear();
    candidatePoints.clear();
    int rootIndex = -1;
    // candidates and candidatePoints are filled in step, so one index names the same cell in both.
    // The search sees only the points; its indices are turned back into cells below.
    for (Cell* c : Cell::CellContainer) {
        if (c->color != root->color || c->type != CellType::normal || !c->Exists()) continue;
        if (c == root) rootIndex = int(candidates.size());
        candidates.push_back(c);
        candidatePoints.push_back(c->Position());
    }
    if (rootIndex < 0) {
        // A root that is not listed still starts its chain; it links like any candidate.
        rootIndex = int(candidates.size());
        candidates.push_back(root);
        candidatePoints.push_back(root->Position());
    }
    SearchChain(candidatePoints, rootIndex, cellDistance, chain, scratch);
    SelectedCells.clear();
    SelectedCells.reserve(chain.size());
    for (const ChainNode& n : chain) {
        SelectedEntry entry;
        entry.depth = n.depth;
        entry.cell = engine::WeakOf(candidates[size_t(n.index)]);
        if (n.parent >= 0) entry.parent = engine::WeakOf(candidates[size_t(n.parent)]);
        SelectedCells.push_back(std::move(entry));
    }
}

// Takes every live cell of any colour, other bombs included, whose centre lies strictly within
// destroyRange: at 1.8 a cell 1.79 away is caught and one at 1.8 is not. All entries have depth 0,
// so the blast area forms a single layer.
void CellManager::SetBombDestroyTarget(Cell* root) {
    const engine::Vec2 center = root->Position();
    SelectedCells.clear();
    SelectedCells.push_back({0, engine::WeakOf(root), {}});
    for (Cell* c : Cell::CellContainer) {
        if (c == root || !c->Exists()) continue;
        if (engine::Vec2::Distance(c->Position(), center) < root->destroyRange)
            SelectedCells.push_back({0, engine::WeakOf(c), engine::WeakOf(root)});
    }
}

}  // namespace game
