// CellManager: the chain drawing (lines, order numbers, the pulse of each cell).
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/board/board_label.h"
#include "game/board/cell.h"
#include "game/board/cell_line_render.h"
#include "game/board/cell_manager.h"

namespace game {

namespace {

constexpr float kPulseDuration = 0.15f;
constexpr float kPulseScale = 1.06f;
constexpr float kPulseHold = 0.075f;
// The busy board's answer to a press: the picture ducks a little instead of swelling.
constexpr float kNotYetScale = 0.9f;

}  // namespace

// Handles stay in cellNumbers until the next ClearDraw even when their objects are gone, so the
// list's size alone would count too many.
size_t CellManager::ShownNumberCount() const {
    size_t n = 0;
    for (const auto& o : cellNumbers) n += o && !o->IsDestroying();
    return n;
}

void CellManager::DrawChain() {
    ClearDraw();
    drawing = StartRoutine(DrawSequence());
}

// The sequence is stopped before the lists are emptied; otherwise it could resume and add lines
// and numbers of the old chain to the new one's.
void CellManager::ClearDraw() {
    drawing.Stop();
    engine::Engine& e = GetEngine();
    for (auto& l : lines)
        if (CellLineRender* r = l.Get()) e.Destroy(&r->GetObject());
    for (auto& n : cellNumbers)
        if (engine::Object* o = n.Get()) e.Destroy(o);
    lines.clear();
    cellNumbers.clear();
}

engine::Routine CellManager::DrawSequence() {
    engine::Engine& e = GetEngine();
    // Counts the cells actually drawn, so a cell that vanished leaves no gap in the numbers.
    int count = 1;
    int shownDepth = 0;
    // The selection may be replaced while this waits; the walk goes on over the one it began with,
    // and a new selection always stops this sequence first.
    const std::vector<SelectedEntry> entries = SelectedCells;
    for (const SelectedEntry& entry : entries) {
        Cell* cell = entry.cell.Get();
        if (!cell || !cell->Exists()) continue;
        // Each new depth waits once, which makes the chain appear layer by layer from the root.
        if (entry.depth > shownDepth) {
            shownDepth = entry.depth;
            co_await engine::WaitRealSeconds{setDelay};
            cell = entry.cell.Get();
            if (!cell || !cell->Exists()) continue;
        }
        const engine::Vec2 at = cell->Position();
        // An entry without a living parent gets its number and pulse but no line.
        if (Cell* parent = entry.parent.Get(); parent && !line.empty()) {
            engine::Object& o = e.Instantiate(line, at, 0.0f);
            if (auto* l = o.GetComponent<CellLineRender>()) {
                l->Set(at, parent->Position());
                lines.push_back(engine::WeakOf(l));
            }
        }
        if (!cellNumber.empty()) {
            engine::Object& o = e.Instantiate(cellNumber, at, 0.0f, CellNumberSpawner.Get());
            // Numbers grow along the chain up to a cap: the first is drawn at 0.95, the third at
            // 1.35, and from the fourth on at 1.5.
            const float grow = std::max(std::min(float(count) / 5.0f + 0.75f, 1.5f), 0.75f);
            SetLabelText(o, std::to_string(count), grow);
            cellNumbers.push_back(o.Handle());
        }
        StartRoutine(CellSizeAnimation(engine::WeakOf(cell), kPulseDuration, kPulseScale));
        ++count;
    }
}

void CellManager::ShowNotYet(Cell* cell) {
    ++notYetShown;
    if (cell) StartRoutine(CellSizeAnimation(engine::WeakOf(cell), kPulseDuration, kNotYetScale));
}

// Ramps the scale from 1 to peak in half the duration, holds it, and ramps back in the other half;
// the defaults above give three phases of 0.075 seconds. Only the renderer's object is scaled, and
// it is looked up again after every wait because the cell can be destroyed meanwhile, which ends
// the routine.
engine::Routine CellManager::CellSizeAnimation(engine::Weak<Cell> cell, float duration, float peak) {
    auto target = [&cell]() -> engine::Object* {
        Cell* c = cell.Get();
        if (!c || !c->Exists()) return nullptr;
        engine::SpriteRenderer* r = c->renderer.Get();
        return r ? &r->GetObject() : nullptr;
    };
    const float half = duration / 2.0f;
    auto setScale = [](engine::Object& o, float s) { o.SetLocalScale({s, s}); };
    for (float elapsed = 0.0f; elapsed < half;) {
        engine::Object* o = target();
        if (!o) co_return;
        setScale(*o, std::lerp(1.0f, peak, std::clamp(elapsed / half, 0.0f, 1.0f)));
        elapsed += GetEngine().GetTime().deltaTime;
        co_await engine::NextFrame{};
    }
    // The loop writes the scale before it adds the frame's time, so its last value falls short of
    // peak. This sets it exactly, as the final line does for 1.
    if (engine::Object* o = target())
        setScale(*o, peak);
    else
        co_return;
    co_await engine::WaitSeconds{kPulseHold};
    for (float elapsed = 0.0f; elapsed < half;) {
        engine::Object* o = target();
        if (!o) co_return;
        setScale(*o, std::lerp(peak, 1.0f, std::clamp(elapsed / half, 0.0f, 1.0f)));
        elapsed += GetEngine().GetTime().deltaTime;
        co_await engine::NextFrame{};
    }
    if (engine::Object* o = target()) setScale(*o, 1.0f);
}

}  // namespace game
