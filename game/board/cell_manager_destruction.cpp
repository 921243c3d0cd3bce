// CellManager: the destruction sequence, the per-cell count, bombs and their chain reaction.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/text_renderer.h"
#include "game/battle/turn_manager.h"
#include "game/board/board_label.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/board/fx_trail_pool.h"
#include "game/sound/sound_effects.h"

namespace game {

namespace {

// Shortest chain that leaves a bomb, and the length from which CreateBomb counts the extra cells.
constexpr int kBombChainLength = 5;
constexpr float kNoPushDistance = 1e-5f;

void Pulse(engine::Engine& e, engine::HapticPreset preset) {
    if (engine::Haptics* h = e.GetModule<engine::Haptics>()) h->Play(preset);
}

}  // namespace

// The count is the cell's place in the walk, not the chain's length, so later cells of a long
// chain are worth more. Outside a fever, places 1 to 5 give 1, 6 to 10 give 2 and the rest 3: a
// chain of 12 normal cells sends 5 + 10 + 6 = 21. A bomb ignores the place and gives its own
// stored gauge value. Each call also plays a haptic, so it must run once per destroyed cell.
int CellManager::CountToScore(int count, const Cell& cell) {
    engine::Engine& e = GetEngine();
    if (cell.type == CellType::bomb) {
        Pulse(e, engine::HapticPreset::RigidImpact);
        return int(cell.destroyBombToSkillGauge);
    }
    if (Phase() == Turn::Fever) {
        Pulse(e, engine::HapticPreset::MediumImpact);
        return 3;
    }
    if (count < 6) {
        Pulse(e, engine::HapticPreset::LightImpact);
        return 1;
    }
    if (count <= 10) {
        Pulse(e, engine::HapticPreset::Selection);
        return 2;
    }
    Pulse(e, engine::HapticPreset::MediumImpact);
    return 3;
}

void CellManager::ShowCountLabel(engine::Vec2 at, int count) {
    engine::Engine& e = GetEngine();
    if (cellMultiplier.empty()) return;
    engine::Object& o = e.Instantiate(cellMultiplier, at, 0.0f, CellNumberSpawner.Get());
    SetLabelText(o, "x" + std::to_string(count));
}

engine::Routine CellManager::DestroyChain() {
    engine::Engine& e = GetEngine();

    // 1. Beginning: everything the sequence needs is taken now; later picks do not touch it.
    std::vector<SelectedEntry> copy = SelectedCells;
    curState = State::DestroyChain;
    if (copy.empty()) {
        curState = State::Idle;
        co_return;
    }
    // These raw pointers are used only before the first wait. The positions and the colour are
    // copied out because the walk destroys the cells that the later steps still need them from;
    // root stays as a weak handle, used only to tell the root from other bombs.
    Cell* rootCell = copy.front().cell.Get();
    Cell* lastCell = copy.back().cell.Get();
    const engine::Weak<Cell> root = copy.front().cell;
    const engine::Vec2 bombPos = lastCell ? lastCell->Position() : engine::Vec2{};
    const CellColor bombColor = rootCell ? rootCell->color : CellColor::Normal;
    const int destroyCount = int(copy.size());
    const engine::Vec2 rootPos = rootCell ? rootCell->Position() : engine::Vec2{};
    const bool rootIsBomb = rootCell && rootCell->type == CellType::bomb;
    int previousDepth = 0;
    int runningCount = 1;
    if (rootIsBomb) {
        ++stats.BombsExploded;
        PlaySound(Sfx::BombBlast);
        if (Links.BombExplode) Links.BombExplode(destroyCount);
    } else {
        ++stats.Chains;
        stats.LongestChain = std::max(stats.LongestChain, destroyCount);
        if (Links.CellBreak) Links.CellBreak(destroyCount);
    }

    // 2. Layer by layer outward from the root.
    for (const SelectedEntry& entry : copy) {
        Cell* cell = entry.cell.Get();
        if (!cell || !cell->Exists()) continue;
        // Cells of equal depth go in the same pass, and one delay separates each layer from the
        // next. A blast skips the delay, so its whole area goes without a pause.
        if (entry.depth > previousDepth) {
            previousDepth = entry.depth;
            if (!rootIsBomb) {
                co_await engine::WaitRealSeconds{DestroyDelay()};
                // The cell may have been destroyed during the wait, so the pointer is fetched
                // again. A cell that is gone is skipped without raising runningCount.
                cell = entry.cell.Get();
                if (!cell || !cell->Exists()) continue;
            }
        }
        // A bomb caught in the selection is only marked here and stays on the board; step 6 sets
        // it off later. It still takes a place in the running count.
        if (cell->type == CellType::bomb && !root.Is(cell)) {
            cell->destroyReady = true;
        } else {
            const int c = CountToScore(runningCount, *cell);
            // Position and score are taken before Destroy, because the trail and the label both
            // need them.
            const engine::Vec2 at = cell->Position();
            cell->DestroyFx();
            if (FxTrailPool* pool = TrailPool.Get()) pool->Spawn(at, cell->color, c);
            stats.CountSent += c;
            ++stats.CellsDestroyed;
            e.Destroy(&cell->GetObject());
            ShowCountLabel(at, c);
            // The link receives the length of the whole chain, while the pop sound receives the
            // cell's place in it.
            if (!rootIsBomb && Links.CellBreakSingle) Links.CellBreakSingle(destroyCount);
            if (!rootIsBomb) PlayChainPop(runningCount);
        }
        ++runningCount;
    }

    // 3. End of the walk.
    copy.clear();
    if (rootIsBomb)
        co_await engine::NextFrame{};  // the destroyed cells leave the container at the frame's end
    else
        co_await engine::WaitRealSeconds{DestroyDelay()};

    // 4. A long chain leaves a bomb where it ended.
    if (destroyCount >= kBombChainLength && !rootIsBomb) {
        // By now the chain's cells have been destroyed, which is why the place and colour come
        // from the copies made at the start. A chain of 4 leaves nothing; a chain of 5 leaves the
        // smallest bomb.
        CreateBomb(bombPos, destroyCount, bombColor);
        co_await engine::WaitRealSeconds{DestroyDelay()};
    }

    // 5. A blast throws the survivors aside, near ones hard.
    if (rootIsBomb) {
        for (Cell* cell : Cell::CellContainer) {
            const engine::Vec2 v = cell->Position() - rootPos;
            const float d = v.Length();
            // A cell lying on the blast's centre has no direction to be pushed in, and the
            // division below would be by zero.
            if (d <= kNoPushDistance) continue;
            if (engine::Rigidbody2D* body = cell->Body())
                body->AddImpulse((v / d) * (float(destroyCount) / d * bombForce));
        }
    }

    // 6. Chain reaction: the caught bombs go off one at a time, in creation order.
    auto nextReadyBomb = []() -> Cell* {
        // Takes the first marked bomb in container order. Each run starts at most one further run,
        // so several caught bombs follow one another, and the last run finds none and returns the
        // state to Idle.
        for (Cell* c : Cell::CellContainer)
            if (c->type == CellType::bomb && c->destroyReady && c->Exists()) return c;
        return nullptr;
    };
    if (Cell* first = nextReadyBomb()) {
        engine::Weak<Cell> delayed = engine::WeakOf(first);
        curState = State::BombDelay;
        co_await engine::WaitRealSeconds{BombDestroyBombDelay()};
        // The bomb may have been set off by a touch meanwhile (during a fever); then the next one
        // waiting takes its turn.
        Cell* bomb = delayed.Get();
        if (!bomb || !bomb->Exists()) bomb = nextReadyBomb();
        if (bomb) {
            // The target is set before the new run starts, as DestroyChain copies SelectedCells at
            // its beginning.
            SetBombDestroyTarget(bomb);
            StartRoutine(DestroyChain());
        } else {
            curState = State::Idle;
        }
    } else {
        curState = State::Idle;
    }

    // 7. The touch display.
    RefreshTouchDisplay();
}

// The board's own link takes precedence, and the turn manager's is used only when the board has
// none. Nothing is shown before turn 1.
void CellManager::RefreshTouchDisplay() {
    const TurnManager* turns = TurnManager::Instance();
    if (!turns) return;
    const int t = turns->TurnCount;
    if (t < 1) return;
    if (Links.ChangeTurnCountImage)
        Links.ChangeTurnCountImage(t);
    else if (turns->Links.ShowTurnCount)
        turns->Links.ShowTurnCount(t);
}

// Size, blast range and gauge value grow linearly with the cells beyond the fifth. For a chain of
// 8, k is 3: the scale factor is 1 + 3 * bombScaleIncrement, the range gains three increments and
// the gauge value is 19. The first template of the colour is used, and a colour without one
// throws, so every colour that can form a long chain needs an entry in bombs.
void CellManager::CreateBomb(engine::Vec2 spawnPos, int destroyCount, CellColor color) {
    engine::Engine& e = GetEngine();
    const CellTemplate* tpl = nullptr;
    for (const CellTemplate& b : bombs)
        if (b.color == color) {
            tpl = &b;
            break;
        }
    if (!tpl) throw std::logic_error("the board has no bomb template of colour " + std::to_string(int(color)));
    const int k = destroyCount - kBombChainLength;
    engine::Object& o = e.Instantiate(tpl->Name, spawnPos, 0.0f, bombParent.Get());
    const float factor = 1.0f + bombScaleIncrement * float(k);
    o.SetLocalScale(o.LocalScale() * factor);
    if (Cell* bomb = o.GetComponent<Cell>()) {
        bomb->destroyRange = bombDistance + bombDistanceIncrement * float(k);
        bomb->destroyBombToSkillGauge = float(3 * k + 10);
    }
    ++stats.BombsMade;
}

}  // namespace game
